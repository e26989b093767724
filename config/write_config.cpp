// Writing ZORVA.CNF from the kept setting lines and the twenty function-key
// definitions, with the writer's own comment lines. Its messages cover row
// 23; the caller draws what they covered again.
//
// Labels and strings are kept unquoted in memory; only the file gets their
// quotes doubled. They are cut to 6 and 126 bytes in that doubled form, but
// never inside a doubled quote or a double-byte character, so that every
// line reads back as the same three fields.
#include <cstdio>
#include <cstring>

#include "config/config_file.h"
#include "config/status_line.h"
#include "int21/clib.h"
#include "screen/console.h"
#include "screen/keyboard.h"
#include "screen/text_screen.h"
#include "sjis/literal.h"
#include "sjis/text.h"
#include "zorva/version.h"

namespace config {

namespace {

namespace clib = platform::clib;

constexpr int kLabelLimit = 6;
constexpr int kStringLimit = 126;
// Messages sit on the editor's bottom rule, between its corners.
constexpr int kMessageCol = 1;
constexpr int kMessageWidth = 78;

// The comment after each setting line, by the line's position.
constexpr const char* kComments[] = {
    "システムタイトル"_sj,
    "使用可能メモリ容量、使用可能ディスク容量"_sj,
    "使用可能ディスク容量（ディスク容量不足時）"_sj,
    "データ"_sj,
    "ヒストリーウィンドウ"_sj,
    "コマンド・エディタ"_sj,
    "ファンクションキー"_sj,
    "ハードディスク・リトラクト完了表示"_sj,
    "CAPSキーとカナキーの状態"_sj,
    "コマンドライン入力モード"_sj,
    "コマンドライン入桁位置"_sj,
    "ディスク容量不足警告値 0 ～ 1000000（KB単位）"_sj,
    "ハードディスク・リトラクトまでの時間（秒単位）"_sj,
};
constexpr int kCommentCount = sizeof kComments / sizeof kComments[0];

constexpr const char* kKeyNames[kKeyDefinitions] = {
    "f1",  "f2",  "f3",  "f4",  "f5",  "f6",  "f7",  "f8",  "f9",  "f10",
    "sf1", "sf2", "sf3", "sf4", "sf5", "sf6", "sf7", "sf8", "sf9", "sf10",
};

// The text with its quotes doubled, at most limit bytes of whole units.
void quote_for_file(char* out, const char* text, int limit) {
  int o = 0;
  for (int i = 0; text[i];) {
    int width = sjis::is_lead_byte(static_cast<uint8_t>(text[i])) && text[i + 1] ? 2 : 1;
    int written = text[i] == '"' ? 2 : width;
    if (o + written > limit) break;
    if (text[i] == '"') out[o++] = '"';
    std::memcpy(out + o, text + i, width);
    o += width;
    i += width;
  }
  out[o] = 0;
}

bool write_setting_line(clib::Stream* f, int index) {
  const char* comment = index < kCommentCount ? kComments[index] : "";
  return clib::fprintf(f, "%-19s;%s\n", setting_lines[index], comment) >= 0;
}

bool write_lines(clib::Stream* f) {
  bool ok = clib::fprintf(f, ";ZORVA Version %s Configuration file for PC98\n", zorva::kVersion) >= 0;
  ok = ok && clib::fputs(";ｶﾗｰｺｰﾄﾞ（0:黒  1:青  2:赤  3:紫  4:緑  5:水色  6:黄  7:白）\n"_sj, f) >= 0;
  int count = setting_line_count < kSettingLineMax ? setting_line_count : kSettingLineMax;
  int before_heading = count > 2 ? count - 2 : 0;
  for (int i = 0; ok && i < before_heading; ++i) ok = write_setting_line(f, i);
  ok = ok && clib::fputs(";その他のカスタマイズ\n"_sj, f) >= 0;
  for (int i = before_heading; ok && i < count; ++i) ok = write_setting_line(f, i);
  ok = ok && clib::fputs(";ファンクションキーの定義\n"_sj, f) >= 0;
  for (int k = 0; ok && k < kKeyDefinitions; ++k) {
    char label[kLabelLimit + 1];
    char string[kStringLimit + 1];
    quote_for_file(label, key_labels[k], kLabelLimit);
    quote_for_file(string, key_strings[k], kStringLimit);
    ok = clib::fprintf(f, "%s,\"%s\",\"%s\"\n", kKeyNames[k], label, string) >= 0;
  }
  return ok;
}

void fail(const char* format, int err) {
  char message[dos::kPathSize + 64];
  std::snprintf(message, sizeof message, format, config_path, err);
  show_status(kMessageCol, screen::kRed, message, kMessageWidth);
  screen::beep();
  uint16_t character;
  screen::wait_key(&character);
}

}  // namespace

int write_config() {
  show_status(kMessageCol, screen::kYellow, "コンフィギュレーションファイル書込み中"_sj, kMessageWidth);
  clib::Stream* file = clib::fopen(config_path, "w");
  if (!file) {
    fail("cannot open %s file %d", clib::last_errno());
    return -1;
  }
  bool ok = write_lines(file);
  int err = clib::last_errno();
  if (clib::fclose(file) != 0 && ok) {
    ok = false;
    err = clib::last_errno();
  }
  if (!ok) {
    fail("cannot write %s file %d", err);
    return -1;
  }
  return 0;
}

}  // namespace config
