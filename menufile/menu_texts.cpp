// Composing item texts from slots and pieces, and storing them back.
#include "menufile/menu_texts.h"

#include <cstring>

#include "sjis/text.h"

namespace menufile {

namespace {

// Longest text a slot can name: 16 pieces of 31 bytes.
constexpr int kLongestComposed = kSlotSize * kPieceText;

// A slot or piece field may be full to its last byte without a NUL, so the limit ends the scan
// there.
size_t bounded_length(const char* text, size_t limit) {
  size_t n = 0;
  while (n < limit && text[n]) ++n;
  return n;
}

uint8_t* slot_of(MenuFile& m, TextSpot s) {
  return s.directory ? m.body.dir_slot[s.item] : m.body.command_slot[s.item];
}
uint8_t* flag_of(MenuFile& m, TextSpot s) {
  return s.directory ? &m.body.dir_in_pieces[s.item] : &m.body.command_in_pieces[s.item];
}
const char* text_of(ItemTexts t, TextSpot s) { return s.directory ? t.dir[s.item] : t.command[s.item]; }
// The cap at capacity - 1 also protects the slot: a command counts as at most 496 bytes, which is
// exactly 16 pieces of 31, one for each slot byte.
int length_of(ItemTexts t, TextSpot s) {
  int capacity = s.directory ? kDirTextSize : kCommandTextSize;
  return static_cast<int>(bounded_length(text_of(t, s), capacity - 1));
}

// Stores a text of length n (> 15) into pieces counter + 1, counter + 3, ...
// The bytes after the text's end are zero, so nothing but the text leaves
// the working buffer.
void store_in_pieces(MenuFile& m, uint8_t* slot, const char* text, int n, int* counter) {
  // A 40-byte text stored at counter 0 puts 31 bytes into piece 1 and 9 into piece 3. Its slot
  // then begins 1, 3 and the counter stands at 4. The caller must have checked that the numbers
  // stay within 255.
  for (int k = 0; k * kPieceText < n; ++k) {
    int number = *counter + 1;
    char* piece = m.body.pieces[number - 1];
    int part = n - k * kPieceText < kPieceText ? n - k * kPieceText : kPieceText;
    std::memset(piece, 0, kPieceText);
    std::memcpy(piece, text + k * kPieceText, part);
    m.body.pieces[number][kPieceSize - 1] = 0;  // piece number + 1 stays unused
    slot[k] = static_cast<uint8_t>(number);
    *counter += 2;
  }
}

}  // namespace

void compose_text(const MenuFile& m, const uint8_t* slot, uint8_t in_pieces, char* out, int capacity) {
  // Sixteen full pieces fill 496 bytes. The buffer gets no NUL, so its length n is handed to
  // copy_text below.
  char whole[kLongestComposed + 1];
  int n = 0;
  if (in_pieces == 0) {
    n = static_cast<int>(bounded_length(reinterpret_cast<const char*>(slot), kSlotSize));
    std::memcpy(whole, slot, n);
  } else {
    for (int k = 0; k < kSlotSize && slot[k] != 0; ++k) {
      // A slot byte of 1-255 gives an index of 0-254, which lies inside the 295 pieces whatever
      // number a file holds.
      const char* piece = m.body.pieces[slot[k] - 1];
      int part = static_cast<int>(bounded_length(piece, kPieceText));
      std::memcpy(whole + n, piece, part);
      n += part;
    }
  }
  sjis::copy_text(out, capacity, whole, n);
}

void compose_item_texts(const MenuFile& m, ItemTexts texts) {
  const MenuBody& b = m.body;
  for (int i = 0; i < kItemCount; ++i) {
    compose_text(m, b.command_slot[i], b.command_in_pieces[i], texts.command[i], kCommandTextSize);
    compose_text(m, b.dir_slot[i], b.dir_in_pieces[i], texts.dir[i], kDirTextSize);
  }
}

int count_pieces(ItemTexts texts, int* first_over) {
  int total = 0;
  if (first_over) *first_over = -1;
  // Counting goes on after the limit is passed, so the result is the whole demand, while
  // first_over keeps the first text that crossed it.
  for (int t = 0; t < kTextCount; ++t) {
    total += pieces_for(length_of(texts, text_spot(t)));
    if (total > kMaxPieces && first_over && *first_over < 0) *first_over = t;
  }
  return total;
}

int store_item_texts(MenuFile& m, ItemTexts texts, bool* refused) {
  int counter = 0;
  for (int t = 0; t < kTextCount; ++t) {
    TextSpot s = text_spot(t);
    uint8_t* slot = slot_of(m, s);
    uint8_t* flag = flag_of(m, s);
    const char* text = text_of(texts, s);
    int n = length_of(texts, s);
    int need = pieces_for(n);
    // The counter moves by two per piece, so half of it is the number of pieces used. A refused
    // text leaves it alone, and a later, shorter one may still fit: with 120 used, 10 more are
    // refused but 5 are stored.
    bool fits = counter / 2 + need <= kMaxPieces;
    if (refused) refused[t] = !fits;
    // The zeros left here end the piece list or the short text, and they are all that a refused
    // text leaves in its slot.
    std::memset(slot, 0, kSlotSize);
    *flag = need > 0 && fits ? 1 : 0;
    if (need == 0) {
      std::memcpy(slot, text, n);
    } else if (fits) {
      store_in_pieces(m, slot, text, n, &counter);
    }
  }
  return counter;
}

}  // namespace menufile
