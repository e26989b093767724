// Bytes that the presenter sends to an xterm-256color terminal for the
// frames a menu program makes most: one changed cell, a field drawn again
// with the same text, the whole page copied back as a window close does,
// and the first frame of a menu screen; and, for the time it takes to
// choose the order of the changes, the frames of a few and of forty cells
// changed here and there in two colours, and of six whole rows (every order
// of six spans weighed). The counter "bytes" is per frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "terminal/presenter.h"

namespace {

using platform::Presenter;

struct Page {
  uint16_t code[2000];
  uint16_t attr[2000];
  platform::ConsoleState console;

  void put(int col, int row, uint16_t a, uint16_t word) {
    code[row * 80 + col] = word;
    attr[row * 80 + col] = a;
  }
  void put_text(int col, int row, uint16_t a, const char* ascii) {
    for (int i = 0; ascii[i]; ++i) put(col + i, row, a, static_cast<uint8_t>(ascii[i]));
  }
  void put_jis(int col, int row, uint16_t a, uint16_t jis) {
    uint16_t left = static_cast<uint16_t>((jis & 0xFF) << 8 | ((jis >> 8) - 0x20));
    put(col, row, a, left);
    put(col + 1, row, a, left | 0x80);
  }
};

// A menu screen: a reversed title line, a rounded frame with twenty items
// (kanji headers and commands), a message line and the key labels.
Page menu_page() {
  Page p;
  for (int i = 0; i < 2000; ++i) {
    p.code[i] = ' ';
    p.attr[i] = 0xE1;
  }
  for (int c = 0; c < 80; ++c) p.put(c, 0, 0xE5, ' ');
  p.put_text(1, 0, 0xE5, "ZORVE  MAIN.MNU                                    2024-05-01 12:34:56");
  for (int c = 1; c < 79; ++c) {
    p.put(c, 1, 0xA1, 0x95);
    p.put(c, 22, 0xA1, 0x95);
  }
  for (int r = 2; r < 22; ++r) {
    p.put(0, r, 0xA1, 0x96);
    p.put(79, r, 0xA1, 0x96);
  }
  p.put(0, 1, 0xA1, 0x9C);
  p.put(79, 1, 0xA1, 0x9D);
  p.put(0, 22, 0xA1, 0x9E);
  p.put(79, 22, 0xA1, 0x9F);
  const uint16_t header[] = {0x2561, 0x254B, 0x2565, 0x213C, 0x3960, 0x4C5C};  // menu item
  for (int i = 0; i < 20; ++i) {
    char num[4] = {static_cast<char>('0' + (i + 1) / 10), static_cast<char>('0' + (i + 1) % 10), ' ', 0};
    p.put_text(2, 2 + i, 0xC1, num);
    for (int k = 0; k < 6; ++k) p.put_jis(5 + 2 * k, 2 + i, 0xE1, header[k]);
    p.put_text(20, 2 + i, 0x81, "CD \\TOOLS & RUN.BAT /Q & CD \\");
  }
  p.put_text(0, 23, 0xC1, "Registered.");
  const char* labels[] = {" ENTRY", " LOAD ", " QUIT ", " INS  ", " SHELL", " CD   ", " PREV ", " NEXT ",
                          " COLOR", " VIEW "};
  for (int k = 0; k < 10; ++k) p.put_text(k * 8, 24, 0xE5, labels[k]);
  p.console.cursor_visible = false;
  return p;
}

const platform::TermCaps& xterm() {
  static platform::TermCaps caps = [] {
    platform::TermCaps c;
    platform::load_term_caps("xterm-256color", -1, &c);
    return c;
  }();
  return caps;
}

// Runs the change before every frame and reports the frame's bytes.
template <typename Change>
void frames(benchmark::State& state, Page& page, Change change) {
  Presenter p(xterm(), platform::GlyphStyle{}, 80, 25);
  std::string out;
  p.render(page.code, page.attr, page.console, out);
  size_t bytes = 0;
  for (auto _ : state) {
    change(page, p);
    out.clear();
    p.render(page.code, page.attr, page.console, out);
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_OneChangedCell(benchmark::State& state) {
  Page page = menu_page();
  int n = 0;
  frames(state, page, [&](Page& pg, Presenter&) { pg.put(40, 12, 0xE1, (++n & 1) ? 'A' : 'B'); });
}
BENCHMARK(BM_OneChangedCell);

void BM_SameFieldTextAgain(benchmark::State& state) {
  Page page = menu_page();
  std::string field = "CD \\TOOLS & RUN.BAT /Q & CD \\";
  field.resize(60, ' ');
  frames(state, page, [&](Page& pg, Presenter&) { pg.put_text(10, 23, 0xE1, field.c_str()); });
}
BENCHMARK(BM_SameFieldTextAgain);

void BM_WholePageCopiedBack(benchmark::State& state) {
  Page page = menu_page();
  Page saved = page;
  frames(state, page, [&](Page& pg, Presenter&) {
    std::memcpy(pg.code, saved.code, sizeof pg.code);
    std::memcpy(pg.attr, saved.attr, sizeof pg.attr);
  });
}
BENCHMARK(BM_WholePageCopiedBack);

// Cells changed across the page, in turn red and white, every frame anew.
void BM_ScatteredCells(benchmark::State& state) {
  Page page = menu_page();
  int cells = static_cast<int>(state.range(0));
  int n = 0;
  frames(state, page, [&](Page& pg, Presenter&) {
    ++n;
    for (int i = 0; i < cells; ++i) {
      int at = (i * 397 + 11) % 1760 + 80;  // rows 1 to 22
      pg.put(at % 80, at / 80, i % 2 ? 0x41 : 0xE1, static_cast<uint16_t>('A' + (n + i) % 26));
    }
  });
}
BENCHMARK(BM_ScatteredCells)->Arg(4)->Arg(40);

// Six whole rows written anew, in turn red and white.
void BM_SixRows(benchmark::State& state) {
  Page page = menu_page();
  int n = 0;
  frames(state, page, [&](Page& pg, Presenter&) {
    ++n;
    for (int r = 0; r < 6; ++r) {
      for (int c = 0; c < 80; ++c) {
        pg.put(c, 3 * r + 1, r % 2 ? 0x41 : 0xE1, static_cast<uint16_t>('A' + (n + c) % 26));
      }
    }
  });
}
BENCHMARK(BM_SixRows);

void BM_FirstFrameOfAMenu(benchmark::State& state) {
  Page page = menu_page();
  frames(state, page, [&](Page&, Presenter& p) { p.redraw_all(); });
}
BENCHMARK(BM_FirstFrameOfAMenu);

}  // namespace
