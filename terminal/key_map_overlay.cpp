// The key map's table: its size from the longest names and texts, centred
// on the screen, in the PC-98 line graphics and colours, written into the
// copy of the page cell by cell. Texts are CP932 (with the one-cell arrows
// of the key names), one cell a byte, so their lengths are their widths; a
// text that does not fit is cut between characters.
#include "terminal/key_map_overlay.h"

#include <cstring>

#include "sjis/literal.h"
#include "sjis/text.h"
#include "terminal/glyphs.h"

namespace platform {

namespace {

constexpr uint8_t kFrame = 0xA1;        // cyan
constexpr uint8_t kTitle = 0xA5;        // cyan, reversed
constexpr uint8_t kPcKey = 0xC1;        // yellow: what to press
constexpr uint8_t kPc98Key = 0xA1;      // cyan
constexpr uint8_t kText = 0xE1;         // white
constexpr uint8_t kHeading = 0xE9;      // white, underlined

constexpr uint16_t kHLine = 0x95, kVLine = 0x96;
constexpr uint16_t kTopLeft = 0x9C, kTopRight = 0x9D, kBottomLeft = 0x9E, kBottomRight = 0x9F;

constexpr int kGap = 2;  // cells between the columns
constexpr int kNames = 40;  // bytes of a row's joined key names

// The texts of one row: the keys' names joined, and what they do.
struct RowText {
  char pc[kNames];
  char pc98[kNames];
  const char* action;
};

// The one-cell arrows 1Ch-1Fh, which the key names use; other control
// bytes show as blanks.
bool is_arrow(uint8_t b) { return b >= 0x1C && b <= 0x1F; }

int cells(const char* text) { return static_cast<int>(std::strlen(text)); }

class Canvas {
 public:
  explicit Canvas(ScreenPage* page) : page_(page) {}

  void cell(int col, int row, uint8_t attr, uint16_t code) {
    if (col < 0 || col >= kScreenColumns || row < 0 || row >= kScreenRows) return;
    int i = row * kScreenColumns + col;
    page_->code[i] = code;
    page_->attr[i] = attr;
  }

  // Writes at most max_cells cells of text; a character that would pass
  // them is left out.
  void text(int col, int row, uint8_t attr, const char* text, int max_cells) {
    for (int i = 0; text[i];) {
      uint8_t b = static_cast<uint8_t>(text[i]);
      if (sjis::pair_at(text, i)) {
        if (i + 2 > max_cells) return;
        uint16_t words[2];
        int n = cell_words_of_jis(sjis::jis_of_pair(static_cast<uint16_t>(b << 8 | static_cast<uint8_t>(text[i + 1]))),
                                  words);
        for (int k = 0; k < n; ++k) cell(col + i + k, row, attr, words[k]);
        i += 2;
      } else {
        if (i + 1 > max_cells) return;
        cell(col + i, row, attr, b < 0x20 && !is_arrow(b) ? ' ' : b);
        i += 1;
      }
    }
  }

  void fill(int col, int row, int n, uint8_t attr, uint16_t code) {
    for (int k = 0; k < n; ++k) cell(col + k, row, attr, code);
  }

 private:
  ScreenPage* page_;
};

void join_names(const ShownRow& r, const char* (*name)(MapKey), char* out) {
  sjis::TextBuilder b(out, kNames);
  for (int k = 0; k < r.key_count; ++k) b.append(k ? ", " : "").append(name(r.keys[k]));
}

struct Layout {
  int left, top, width, height;
  int pc_w, pc98_w, action_w;
};

const char* const kHeadPc = "PC のキー"_sj;
const char* const kHeadPc98 = "PC-98 のキー"_sj;
const char* const kHeadAction = "はたらき"_sj;
const char* const kTitleHead = " キー一覧："_sj;
const char* const kFooter = " 何かキーを押すと閉じます "_sj;

int max_of(int a, int b) { return a > b ? a : b; }

Layout lay_out(const char* title, const RowText* rows, int n) {
  Layout l{};
  l.pc_w = cells(kHeadPc);
  l.pc98_w = cells(kHeadPc98);
  l.action_w = cells(kHeadAction);
  for (int i = 0; i < n; ++i) {
    l.pc_w = max_of(l.pc_w, cells(rows[i].pc));
    l.pc98_w = max_of(l.pc98_w, cells(rows[i].pc98));
    l.action_w = max_of(l.action_w, cells(rows[i].action));
  }
  constexpr int kInnerMax = kScreenColumns - 4;  // the frame and a blank on each side
  l.action_w = l.action_w < kInnerMax - l.pc_w - l.pc98_w - 2 * kGap ? l.action_w
                                                                      : kInnerMax - l.pc_w - l.pc98_w - 2 * kGap;
  int inner = l.pc_w + l.pc98_w + l.action_w + 2 * kGap;
  inner = max_of(inner, cells(kTitleHead) + cells(title) + 2);
  inner = max_of(inner, cells(kFooter));
  l.width = (inner < kInnerMax ? inner : kInnerMax) + 4;
  l.height = n + 3;
  l.left = (kScreenColumns - l.width) / 2;
  l.top = (kScreenRows - l.height) / 2;
  return l;
}

void draw_frame(Canvas& c, const Layout& l, const char* title) {
  int right = l.left + l.width - 1;
  int bottom = l.top + l.height - 1;
  for (int row = l.top; row <= bottom; ++row) c.fill(l.left, row, l.width, kText, ' ');
  c.fill(l.left + 1, l.top, l.width - 2, kFrame, kHLine);
  c.fill(l.left + 1, bottom, l.width - 2, kFrame, kHLine);
  for (int row = l.top + 1; row < bottom; ++row) {
    c.cell(l.left, row, kFrame, kVLine);
    c.cell(right, row, kFrame, kVLine);
  }
  c.cell(l.left, l.top, kFrame, kTopLeft);
  c.cell(right, l.top, kFrame, kTopRight);
  c.cell(l.left, bottom, kFrame, kBottomLeft);
  c.cell(right, bottom, kFrame, kBottomRight);
  char head[kScreenColumns + 1];
  sjis::TextBuilder(head, sizeof head).append(kTitleHead).append(title).append(" ");
  c.text(l.left + 2, l.top, kTitle, head, l.width - 4);
  c.text(right - 1 - cells(kFooter), bottom, kTitle, kFooter, l.width - 4);
}

}  // namespace

void draw_key_map(const KeyMap& map, const uint16_t* codes, const uint16_t* attrs, ScreenPage* out) {
  std::memcpy(out->code, codes, sizeof out->code);
  std::memcpy(out->attr, attrs, sizeof out->attr);
  ShownRow shown[kKeyMapRows];
  int n = shown_rows(map, shown, kKeyMapRows);
  if (n > kKeyMapRows) n = kKeyMapRows;
  RowText rows[kKeyMapRows];
  for (int i = 0; i < n; ++i) {
    join_names(shown[i], pc_key_name, rows[i].pc);
    join_names(shown[i], pc98_key_name, rows[i].pc98);
    rows[i].action = shown[i].action;
  }
  const char* title = map.title ? map.title : "";
  Layout l = lay_out(title, rows, n);
  Canvas c(out);
  draw_frame(c, l, title);
  int pc_col = l.left + 2;
  int pc98_col = pc_col + l.pc_w + kGap;
  int action_col = pc98_col + l.pc98_w + kGap;
  c.text(pc_col, l.top + 1, kHeading, kHeadPc, l.pc_w);
  c.text(pc98_col, l.top + 1, kHeading, kHeadPc98, l.pc98_w);
  c.text(action_col, l.top + 1, kHeading, kHeadAction, l.action_w);
  for (int i = 0; i < n; ++i) {
    int row = l.top + 2 + i;
    c.text(pc_col, row, kPcKey, rows[i].pc, l.pc_w);
    c.text(pc98_col, row, kPc98Key, rows[i].pc98, l.pc98_w);
    c.text(action_col, row, kText, rows[i].action, l.action_w);
  }
}

}  // namespace platform
