// Our own writer and reader of the floppy containers, from the format
// facts: the tests' referee of what the volume library does with them.
#include "tests/support/floppy_fixture.h"

#include <algorithm>
#include <cstring>
#include <map>

#include "tests/support/le_bytes.h"

namespace image_test {

namespace {

// The smallest n for which 128 << n holds the sector: 512 gives 2, 1024 gives 3, and 128 or less
// gives 0.
uint8_t size_code(uint32_t bytes) {
  uint8_t n = 0;
  while ((128u << n) < bytes) ++n;
  return n;
}

// One sector of the floppy, by its place.
struct Chs {
  // Cylinder and head count from 0, the sector number from 1.
  uint32_t c, h, r;
};

// The sectors of a track in the order the container keeps them.
std::vector<uint32_t> ids_of_track(const FloppySpec& shape) {
  // Reversed tracks put the data in another order than the volume has it, so a reader that ignores
  // the sector ids gets the wrong bytes. The DIM writer does not use this, as that container keeps
  // no ids.
  std::vector<uint32_t> ids;
  for (uint32_t r = 1; r <= shape.sectors; ++r) ids.push_back(r);
  if (shape.reversed) std::reverse(ids.begin(), ids.end());
  return ids;
}

// The bytes of a sector of the volume (zeros past its end).
std::string sector_of(const std::string& volume, const FloppySpec& shape, const Chs& p) {
  // With 2 heads and 8 sectors, cylinder 1, head 0, sector 1 is (1 * 2 + 0) * 8 + 0 = 16. The
  // 64-bit start keeps the product from wrapping.
  uint64_t lba = (uint64_t{p.c} * shape.heads + p.h) * shape.sectors + (p.r - 1);
  // substr throws when it starts past the end, hence the test first. A volume that ends inside the
  // sector gives a short piece, which the resize fills up with zeros.
  std::string s = lba * shape.sector_bytes < volume.size() ? volume.substr(lba * shape.sector_bytes, shape.sector_bytes) : "";
  s.resize(shape.sector_bytes, '\0');
  return s;
}

// Where sector data goes in the volume taken back out.
void put_sector(std::string* volume, const FloppySpec& shape, const Chs& p, const std::string& data) {
  // Sectors outside the shape are dropped. This also keeps a sector number of 0 from wrapping in
  // p.r - 1 below.
  if (p.h >= shape.heads || p.r < 1 || p.r > shape.sectors || p.c >= shape.cylinders) return;
  uint64_t lba = (uint64_t{p.c} * shape.heads + p.h) * shape.sectors + (p.r - 1);
  // As many bytes go in as come out, so the volume keeps its length. Data shorter than a sector
  // replaces only the sector's beginning, and empty data changes nothing.
  volume->replace(lba * shape.sector_bytes, std::min<size_t>(data.size(), shape.sector_bytes), data, 0, shape.sector_bytes);
}

// Two slots for each cylinder even when the floppy has one head; the odd slots then stay unused.
uint32_t track_index(uint32_t c, uint32_t h) { return c * 2 + h; }

// --- D88 -------------------------------------------------------------------------

std::string d88_image(const std::string& volume, const FloppySpec& shape) {
  // The track map starts at 0x20 with 4 bytes a track, so the two header sizes leave room for 160
  // and 164 tracks.
  uint32_t header = shape.old_d88_header ? 0x2A0 : 0x2B0;
  std::string disk(header, '\0');
  disk.replace(0, std::min<size_t>(shape.name.size(), 16), shape.name, 0, 16);
  disk[0x1A] = shape.write_protect ? 0x10 : 0x00;
  disk[0x1B] = shape.sector_bytes == 1024 || shape.sectors >= 15 ? 0x20 : 0x10;
  for (uint32_t c = 0; c < shape.cylinders; ++c) {
    for (uint32_t h = 0; h < shape.heads; ++h) {
      // Taken before the track's sectors are added, so the size so far is where the track begins.
      // It counts from the start of this disk, not of a file that holds several.
      put32(disk, 0x20 + 4 * track_index(c, h), static_cast<uint32_t>(disk.size()));
      for (uint32_t r : ids_of_track(shape)) {
        // Each sector carries its own 16-byte header: place and size code, the track's sector
        // count at 4, the data's length at 14. The data follows at once.
        std::string s(16, '\0');
        s[0] = static_cast<char>(c);
        s[1] = static_cast<char>(h);
        s[2] = static_cast<char>(r);
        s[3] = static_cast<char>(size_code(shape.sector_bytes));
        put16(s, 4, shape.sectors);
        put16(s, 14, shape.sector_bytes);
        disk += s + sector_of(volume, shape, {c, h, r});
      }
    }
  }
  // The disk's full size is known only now. d88_disk_base uses it to step to the next disk in the
  // file.
  put32(disk, 0x1C, static_cast<uint32_t>(disk.size()));
  return disk;
}

// Each sector of each track of a D88 disk at `base`: its place and where its data is.
template <typename Visit>
void d88_sectors(const std::string& image, uint64_t base, Visit visit) {
  uint32_t size = get32(image, base + 0x1C);
  uint32_t first = 0;
  // The first track in the map begins right after the header, so its offset tells the map's
  // length. Reading 164 entries of a 0x2A0 header would take the first sector's bytes for offsets.
  for (int i = 0; i < 164 && first == 0; ++i) first = get32(image, base + 0x20 + 4 * i);
  int tracks = first == 0x2A0 ? 160 : 164;
  for (int i = 0; i < tracks; ++i) {
    uint64_t at = get32(image, base + 0x20 + 4 * i);
    if (at == 0) continue;
    // The count comes from the track's first sector header. The walk also ends where another
    // header would pass the disk's size.
    uint32_t count = get16(image, base + at + 4);
    for (uint32_t k = 0; k < count && at + 16 <= size; ++k) {
      uint64_t h = base + at;
      uint32_t data = get16(image, h + 14);
      visit(Chs{get8(image, h), get8(image, h + 1), get8(image, h + 2)}, h + 16, data);
      // The next header follows this sector's stored length, not the shape's: with 1024 bytes of
      // data it is 1040 further on.
      at += 16 + data;
    }
  }
}

// Disks are numbered from 1, and disk 1 starts at 0. For a later one the sizes of those before it
// are added up, stopping once the sum reaches the end of the file.
uint64_t d88_disk_base(const std::string& image, int disk) {
  uint64_t base = 0;
  for (int d = 1; d < disk && base < image.size(); ++d) base += get32(image, base + 0x1C);
  return base;
}

// --- NFD ---------------------------------------------------------------------------

void nfd_id(std::string* id, const Chs& p, const FloppySpec& shape) {
  (*id)[0] = static_cast<char>(p.c);
  (*id)[1] = static_cast<char>(p.h);
  (*id)[2] = static_cast<char>(p.r);
  (*id)[3] = static_cast<char>(size_code(shape.sector_bytes));
  (*id)[4] = 1;                            // MFM
  (*id)[11] = static_cast<char>(0x90);     // PDA of r1 (r0 keeps it at 10)
}

// The two revisions differ in the text's last character, at byte 13, by which nfd_sectors tells
// them apart. `header` is where the sector data starts, so the caller must have settled the size
// of all that comes before it.
std::string nfd_head(const FloppySpec& shape, bool r1, uint32_t header) {
  std::string h(r1 ? 0x3C0 : 0x120, '\0');
  std::memcpy(&h[0], r1 ? "T98FDDIMAGE.R1" : "T98FDDIMAGE.R0", 14);
  std::memcpy(&h[0x10], "made for a test", 15);
  put32(h, 0x110, header);
  h[0x114] = shape.write_protect ? 1 : 0;
  h[0x115] = static_cast<char>(shape.heads);
  return h;
}

std::string nfd0_image(const std::string& volume, const FloppySpec& shape) {
  // 163 tracks of 26 ids of 16 bytes from 0x120 end at 0x10A00; 16 more bytes, left zero, come
  // before the data.
  constexpr uint32_t kHeader = 0x10A10;
  std::string image = nfd_head(shape, false, kHeader);
  image.resize(kHeader, '\0');
  std::string data;
  for (uint32_t t = 0; t < 163; ++t) {
    // 0xFF in an id's first byte marks it unused. All ids of the track are marked first, then the
    // used ones are written over.
    for (uint32_t i = 0; i < 26; ++i) image[0x120 + (t * 26 + i) * 16] = static_cast<char>(0xFF);
    uint32_t c = t / 2, h = t % 2;
    if (c >= shape.cylinders || h >= shape.heads) continue;
    uint32_t i = 0;
    for (uint32_t r : ids_of_track(shape)) {
      std::string id(16, '\0');
      nfd_id(&id, {c, h, r}, shape);
      // nfd_id fills in the r1 layout, so the value moves from byte 11 to byte 10 here.
      id[11] = 0;
      id[10] = static_cast<char>(0x90);
      image.replace(0x120 + (t * 26 + i++) * 16, 16, id);
      data += sector_of(volume, shape, {c, h, r});
    }
  }
  return image + data;
}

std::string nfd1_image(const std::string& volume, const FloppySpec& shape) {
  std::string blocks;
  std::string data;
  // An offset left at 0 means that the track is absent, and nfd_sectors skips it.
  std::vector<uint32_t> offsets(164, 0);
  for (uint32_t t = 0; t < 164; ++t) {
    uint32_t c = t / 2, h = t % 2;
    if (c >= shape.cylinders || h >= shape.heads) continue;
    // A block is 16 bytes and 16 more for each sector, 144 for 8 sectors: the first lies at 0x3C0,
    // the second at 0x450.
    offsets[t] = static_cast<uint32_t>(0x3C0 + blocks.size());
    std::string block(16, '\0');
    put16(block, 0, shape.sectors);
    for (uint32_t r : ids_of_track(shape)) {
      std::string id(16, '\0');
      nfd_id(&id, {c, h, r}, shape);
      block += id;
      data += sector_of(volume, shape, {c, h, r});
    }
    blocks += block;
  }
  // The ids take a variable amount of room, so the data's start is known only when all blocks are
  // built.
  uint32_t header = static_cast<uint32_t>(0x3C0 + blocks.size());
  std::string image = nfd_head(shape, true, header);
  for (uint32_t t = 0; t < 164; ++t) put32(image, 0x120 + 4 * t, offsets[t]);
  return image + blocks + data;
}

// The sectors of an NFD image in data order.
template <typename Visit>
void nfd_sectors(const std::string& image, Visit visit) {
  bool r1 = get8(image, 13) == '1';
  // The ids do not say where their data is. It is found by adding up the lengths of all ids
  // before, so every used id must be passed, in file order.
  uint64_t data = get32(image, 0x110);
  auto one = [&](uint64_t id) {
    // The cap at 7 keeps a wild size code from shifting too far; the largest sector is 16384
    // bytes.
    uint32_t bytes = 128u << std::min<uint32_t>(get8(image, id + 3), 7);
    visit(Chs{get8(image, id), get8(image, id + 1), get8(image, id + 2)}, data, bytes);
    // In r1, byte 10 counts further copies of the data stored after the first. The visitor gets
    // the first only, and the step passes them all: 1024 bytes with a count of 1 move on by 2048.
    data += bytes * (r1 ? 1 + get8(image, id + 10) : 1);
  };
  if (!r1) {
    for (uint64_t e = 0; e < 163 * 26; ++e) {
      if (get8(image, 0x120 + e * 16) != 0xFF) one(0x120 + e * 16);
    }
    return;
  }
  for (int t = 0; t < 164; ++t) {
    uint64_t block = get32(image, 0x120 + 4 * t);
    if (block == 0) continue;
    for (uint32_t k = 0; k < get16(image, block); ++k) one(block + 16 + 16 * k);
  }
}

// --- FDD ---------------------------------------------------------------------------

constexpr uint32_t kFddHeader = 0xC3FC;

// Each track has 26 entries of 12 bytes, used or not, so track 1 starts 312 bytes after track 0,
// at 0x214.
uint64_t fdd_entry(uint32_t t, uint32_t i) { return 0xDC + (uint64_t{t} * 26 + i) * 12; }

std::string fdd_image(const std::string& volume, const FloppySpec& shape) {
  std::string image(kFddHeader, '\0');
  std::memcpy(&image[0], "VFD1.00", 7);
  std::memcpy(&image[8], "made for a test", 15);
  for (uint32_t t = 0; t < 160; ++t) {
    for (uint32_t i = 0; i < 26; ++i) image[fdd_entry(t, i)] = static_cast<char>(0xFF);
  }
  std::string data;
  // The map has 160 tracks, two for each cylinder, so cylinders from 80 on would be written past
  // it.
  for (uint32_t c = 0; c < shape.cylinders && c < 80; ++c) {
    for (uint32_t h = 0; h < shape.heads; ++h) {
      uint32_t i = 0;
      for (uint32_t r : ids_of_track(shape)) {
        std::string sector = sector_of(volume, shape, {c, h, r});
        uint64_t e = fdd_entry(track_index(c, h), i++);
        image[e] = static_cast<char>(c);
        image[e + 1] = static_cast<char>(h);
        image[e + 2] = static_cast<char>(r);
        image[e + 3] = static_cast<char>(size_code(shape.sector_bytes));
        // A sector whose bytes are all alike is kept as that byte in its entry and takes no room
        // in the data, if the shape asks for it.
        bool one_byte = shape.fill_sectors && sector.find_first_not_of(sector[0]) == std::string::npos;
        image[e + 4] = one_byte ? sector[0] : static_cast<char>(0xFF);
        // The offset counts from the start of the file. All ones means no data, which is also what
        // tells a sector filled with 0xFF from a stored one, as byte 4 is 0xFF in both.
        put32(image, e + 8, one_byte ? 0xFFFFFFFFu : static_cast<uint32_t>(kFddHeader + data.size()));
        if (!one_byte) data += sector;
      }
    }
  }
  return image + data;
}

// Each used entry of an FDD map: its place, its entry, whether it is stored.
template <typename Visit>
void fdd_sectors(const std::string& image, Visit visit) {
  for (uint32_t t = 0; t < 160; ++t) {
    for (uint32_t i = 0; i < 26; ++i) {
      uint64_t e = fdd_entry(t, i);
      if (get8(image, e) == 0xFF) continue;
      bool stored = get8(image, e + 4) == 0xFF && get32(image, e + 8) != 0xFFFFFFFFu;
      // The visitor gets the entry's place, not the data's: a sector that is not stored has no
      // data, and its fill byte is read from the entry.
      visit(Chs{get8(image, e), get8(image, e + 1), get8(image, e + 2)}, e, stored,
            128u << std::min<uint32_t>(get8(image, e + 3), 7));
    }
  }
}

// --- DIM ---------------------------------------------------------------------------

std::string dim_image(const std::string& volume, const FloppySpec& shape) {
  std::string image(256, '\0');
  image[0] = static_cast<char>(shape.dim_media);
  std::memcpy(&image[0xAB], "DIFC HEADER  ", 13);
  std::string data;
  for (uint32_t c = 0; c < shape.cylinders; ++c) {
    for (uint32_t h = 0; h < shape.heads; ++h) {
      // The track flags take bytes 1 to 170, and the header text begins right after them at 0xAB.
      // A flag for track 170 would overwrite it.
      if (track_index(c, h) >= 170) continue;
      image[1 + track_index(c, h)] = 1;
      // Always in rising order, whatever shape.reversed says, since nothing in the container
      // records the order.
      for (uint32_t r = 1; r <= shape.sectors; ++r) data += sector_of(volume, shape, {c, h, r});
    }
  }
  return image + data;
}

}  // namespace

const char* floppy_kind_name(FloppyKind kind) {
  switch (kind) {
    case FloppyKind::kD88: return "D88";
    case FloppyKind::kNfd0: return "NFD r0";
    case FloppyKind::kNfd1: return "NFD r1";
    case FloppyKind::kFdd: return "FDD";
    case FloppyKind::kDim: return "DIM";
  }
  return "";
}

std::string floppy_image(const std::string& volume, const FloppySpec& shape) {
  switch (shape.kind) {
    case FloppyKind::kD88: return d88_image(volume, shape);
    case FloppyKind::kNfd0: return nfd0_image(volume, shape);
    case FloppyKind::kNfd1: return nfd1_image(volume, shape);
    case FloppyKind::kFdd: return fdd_image(volume, shape);
    case FloppyKind::kDim: return dim_image(volume, shape);
  }
  return "";
}

// The reverse of floppy_image: each sector goes where its id says, whatever the order in the file,
// and sectors not found stay zero. `disk` matters only for D88, the one kind read here as several
// disks in one file.
std::string floppy_volume(const std::string& image, const FloppySpec& shape, int disk) {
  std::string volume(uint64_t{shape.cylinders} * shape.heads * shape.sectors * shape.sector_bytes, '\0');
  auto from_file = [&](const Chs& p, uint64_t at, uint32_t bytes) {
    // An offset past the end of the file gives empty data, as substr would throw there; the sector
    // then stays zero.
    put_sector(&volume, shape, p, at < image.size() ? image.substr(at, bytes) : std::string());
  };
  switch (shape.kind) {
    case FloppyKind::kD88: d88_sectors(image, d88_disk_base(image, disk), from_file); break;
    case FloppyKind::kNfd0:
    case FloppyKind::kNfd1: nfd_sectors(image, from_file); break;
    case FloppyKind::kFdd:
      fdd_sectors(image, [&](const Chs& p, uint64_t e, bool stored, uint32_t bytes) {
        if (stored) from_file(p, get32(image, e + 8), bytes);
        else put_sector(&volume, shape, p, std::string(bytes, image[e + 4]));
      });
      break;
    case FloppyKind::kDim: {
      uint64_t at = 256;
      for (uint32_t t = 0; t < 170; ++t) {
        // An absent track has no bytes in the file, so `at` must not move for it.
        if (get8(image, 1 + t) != 1) continue;
        for (uint32_t r = 1; r <= shape.sectors; ++r, at += shape.sector_bytes) from_file({t / 2, t % 2, r}, at, shape.sector_bytes);
      }
      break;
    }
  }
  return volume;
}

// Each range is the first byte and the one after the last. For D88 the sectors of every disk in
// the file are listed, not those of one disk.
std::vector<std::pair<uint64_t, uint64_t>> floppy_data_ranges(const std::string& image, const FloppySpec& shape) {
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  auto data = [&](const Chs&, uint64_t at, uint32_t bytes) { ranges.emplace_back(at, at + bytes); };
  switch (shape.kind) {
    case FloppyKind::kD88:
      // A size of 0 ends the walk, which would otherwise stay at the same base for ever.
      for (uint64_t base = 0; base < image.size() && get32(image, base + 0x1C) != 0; base += get32(image, base + 0x1C)) {
        d88_sectors(image, base, data);
      }
      break;
    case FloppyKind::kNfd0:
    case FloppyKind::kNfd1: nfd_sectors(image, data); break;
    case FloppyKind::kFdd:
      fdd_sectors(image, [&](const Chs&, uint64_t e, bool stored, uint32_t bytes) {
        if (!stored) return;
        uint64_t at = get32(image, e + 8);
        ranges.emplace_back(at, at + bytes);
      });
      break;
    case FloppyKind::kDim: ranges.emplace_back(256, image.size()); break;
  }
  std::sort(ranges.begin(), ranges.end());
  return ranges;
}

// The fill byte and the data offset of each stored sector. Both may change when a sector kept as
// one byte gets data of its own; the rest of the entry, its place and size code, is not covered.
std::vector<std::pair<uint64_t, uint64_t>> fdd_entry_ranges(const std::string& image) {
  std::vector<std::pair<uint64_t, uint64_t>> ranges;
  fdd_sectors(image, [&](const Chs&, uint64_t e, bool stored, uint32_t) {
    if (!stored) return;
    ranges.emplace_back(e + 4, e + 5);
    ranges.emplace_back(e + 8, e + 12);
  });
  return ranges;
}

// Returns the first change outside the ranges, or an empty string if there is none. The ranges
// come from the image afterwards, so that sectors which gained data since count as data.
std::string changes_outside_data(const std::string& before, const std::string& after, const FloppySpec& shape) {
  std::vector<std::pair<uint64_t, uint64_t>> ranges = floppy_data_ranges(after, shape);
  if (shape.kind == FloppyKind::kFdd) {
    for (const auto& r : fdd_entry_ranges(after)) ranges.push_back(r);
  }
  // Only the length both images share is compared; bytes added or cut off at the end are not
  // reported.
  size_t shared = std::min(before.size(), after.size());
  for (size_t i = 0; i < shared; ++i) {
    if (before[i] == after[i]) continue;
    bool inside = false;
    for (const auto& [first, end] : ranges) inside = inside || (i >= first && i < end);
    if (!inside) return "byte " + std::to_string(i) + " changed outside the sectors' data";
  }
  return "";
}

// For NFD r0 this takes in the whole id table. For r1 it ends at 0x3C0, before the track blocks,
// so it is not where the data starts.
uint64_t floppy_header_bytes(const FloppySpec& shape) {
  switch (shape.kind) {
    case FloppyKind::kD88: return shape.old_d88_header ? 0x2A0 : 0x2B0;
    case FloppyKind::kNfd0: return 0x10A10;
    case FloppyKind::kNfd1: return 0x3C0;
    case FloppyKind::kFdd: return kFddHeader;
    case FloppyKind::kDim: return 256;
  }
  return 0;
}

}  // namespace image_test
