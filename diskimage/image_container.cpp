// Recognising image files: container headers, bare volumes, partitioned
// disks, and the floppy containers whose sectors are mapped one by one.
#include "diskimage/image_container.h"

#include <algorithm>
#include <cstring>

#include "diskimage/container_kinds.h"
#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

// Finds out what kind of disk image a file is and fills in one DiskImage for each disk in it.
// find_disks reads the start of the file once and tries signed floppy containers, headed disks,
// D88, THD, a bare volume and a raw disk, in that order. Hard disks go through as_disk, which
// looks for a partition table, and volumes without one through as_bare_volume. Floppies go through
// as_floppy, which needs a grid before it can read. recognise_image runs the search and then keeps
// the map of one chosen disk.
constexpr char kNhdSignature[16] = "T98HDDIMAGE.R0";
constexpr size_t kNhdHeader = 0x120;
constexpr size_t kHdiHeader = 32;
constexpr size_t kProbe = 4096;  // bytes read at the start of a volume

bool valid_sector_size(uint32_t n) { return n == 256 || n == 512 || n == 1024 || n == 2048 || n == 4096; }

// The usual geometries of PC-98 hard disks, for a raw disk.
struct Shape {
  uint32_t heads;
  uint32_t sectors;
};
constexpr Shape kUsualShapes[] = {{8, 17}, {8, 32}, {16, 63}, {15, 17}, {4, 17}, {8, 25}};
constexpr uint32_t kSectorSizes[] = {512, 256, 1024, 2048};

uint64_t body_bytes(uint64_t header, uint64_t claimed, uint64_t file_size) {
  // The callers have checked that header lies below file_size, so this cannot wrap. With a header
  // of 512 in a file of 10000 bytes, a claim of 9000 is taken, and a claim of 20000 or 0 gives the
  // 9488 that are there.
  uint64_t there = file_size - header;
  return claimed != 0 && claimed < there ? claimed : there;
}

bool read_nhd(const uint8_t* h, size_t n, uint64_t file_size, DiskHeader* out) {
  // The comparison covers the whole 16-byte array, so the two zero bytes after the text have to
  // match as well.
  if (n < kNhdHeader || std::memcmp(h, kNhdSignature, sizeof kNhdSignature) != 0) return false;
  uint32_t header = get32(h + 0x110);
  Geometry g{get16(h + 0x11C), get16(h + 0x118), get16(h + 0x11A)};
  if (header < kNhdHeader || header >= file_size || !valid_sector_size(g.sector_bytes) || g.heads == 0 ||
      g.sectors == 0) {
    return false;
  }
  uint64_t claimed = static_cast<uint64_t>(get32(h + 0x114)) * g.heads * g.sectors * g.sector_bytes;
  *out = DiskHeader{header, body_bytes(header, claimed, file_size), g, false, 0};
  return true;
}

bool read_hdi(const uint8_t* h, size_t n, uint64_t file_size, DiskHeader* out) {
  // There is no signature, only a zero first field, so the header is known by the ranges of its
  // fields.
  if (n < kHdiHeader || get32(h) != 0) return false;
  uint32_t header = get32(h + 8);
  Geometry g{get32(h + 16), get32(h + 24), get32(h + 20)};
  if (header < kHdiHeader || header >= file_size || !valid_sector_size(g.sector_bytes) || g.heads == 0 ||
      g.heads > 255 || g.sectors == 0 || g.sectors > 255 || get32(h + 28) == 0) {
    return false;
  }
  *out = DiskHeader{header, body_bytes(header, get32(h + 12), file_size), g, false, 0};
  return true;
}

// Reads up to kProbe bytes at an offset (zeros past what is there).
size_t probe(const ReadAt& read, uint64_t offset, uint64_t limit, uint8_t* out) {
  size_t n = limit < kProbe ? static_cast<size_t>(limit) : kProbe;
  // The zeros let callers look at fixed places in the buffer when the file is shorter; a failed
  // read gives 0, the same as an empty range.
  std::memset(out, 0, kProbe);
  return read(offset, out, n) ? n : 0;
}

bool as_bare_volume(const ReadAt& read, uint64_t offset, uint64_t bytes, DiskImage* image) {
  uint8_t start[kProbe];
  size_t n = probe(read, offset, bytes, start);
  std::vector<uint8_t> bpb;
  // When the volume's own boot sector will not do, floppy_boot_sector may supply one; it is then
  // parsed in place of the real one and kept in floppy_bpb, which otherwise stays empty.
  if (!is_boot_sector(start, n, bytes)) {
    bpb.resize(kFloppyBpbBytes);
    if (!floppy_boot_sector(bytes, start, n, bpb.data())) return false;
  }
  const uint8_t* sector = bpb.empty() ? start : bpb.data();
  FatLayout layout;
  std::string why;
  if (!parse_boot_sector(sector, bpb.empty() ? n : bpb.size(), bytes, &layout, &why)) return false;
  static constexpr const char* kTypes[] = {"FAT12", "FAT16", "FAT32"};
  Partition p;
  p.number = 1;
  p.type = kTypes[static_cast<int>(layout.type)];
  p.offset = offset;
  p.size = bytes;
  p.fat = true;
  // The image is touched only from here on, so a refusal leaves it as it was and the caller can
  // try another kind.
  image->table = Table::kNone;
  image->disk_offset = offset;
  image->disk_bytes = bytes;
  image->partitions = {p};
  image->floppy_bpb = bpb;
  return true;
}

bool any_fat(const std::vector<Partition>& partitions) {
  for (const Partition& p : partitions) {
    if (p.fat) return true;
  }
  return false;
}

// The PC-98 table in each candidate geometry, until one leads to a FAT volume.
bool as_pc98_disk(const ReadAt& read, const uint8_t* table, const DiskHeader& h, bool header_geometry,
                  DiskImage* image) {
  std::vector<Geometry> candidates;
  if (header_geometry) {
    candidates.push_back(h.geometry);
  } else {
    Geometry implied = pc98_table_geometry(table);
    // Only heads and sectors are taken from the implied geometry, so each sector size is tried
    // with that shape and then with the usual ones, up to 28 geometries in order.
    for (uint32_t size : kSectorSizes) {
      if (implied.heads && implied.sectors) candidates.push_back({size, implied.heads, implied.sectors});
      for (const Shape& s : kUsualShapes) candidates.push_back({size, s.heads, s.sectors});
    }
  }
  for (const Geometry& g : candidates) {
    std::vector<Partition> parts = pc98_partitions(table, g, h.data_offset, h.data_bytes);
    find_fat_volumes(&parts, read);
    // A wrong geometry puts the partitions in the wrong places; finding a FAT volume there is what
    // confirms a guess.
    if (any_fat(parts)) {
      image->table = Table::kPc98;
      image->geometry = g;
      image->partitions = parts;
      return true;
    }
  }
  return false;
}

bool as_mbr_disk(const ReadAt& read, const uint8_t* sector, const DiskHeader& h, DiskImage* image) {
  if (!looks_like_mbr(sector)) return false;
  std::vector<Partition> parts = mbr_partitions(sector, read, h.data_offset, h.data_bytes);
  find_fat_volumes(&parts, read);
  if (!any_fat(parts)) return false;
  image->table = Table::kMbr;
  image->geometry = Geometry{512, 0, 0};
  image->partitions = parts;
  return true;
}

// A disk without a FAT volume that a table still describes: listed, not opened.
bool as_other_disk(const ReadAt& read, const uint8_t* start, const DiskHeader& h, bool header_geometry,
                   DiskImage* image) {
  const uint8_t* table = start + 512;
  Geometry g = header_geometry ? h.geometry : pc98_table_geometry(table);
  if (!header_geometry) g.sector_bytes = 512;
  bool ipl = std::memcmp(start + 4, "IPL1", 4) == 0;
  std::vector<Partition> parts = pc98_partitions(table, g, h.data_offset, h.data_bytes);
  // With a guessed geometry, entries that parse prove little, so the IPL1 mark is needed; a
  // geometry from the header lets a single entry suffice.
  if (ipl || (header_geometry && !parts.empty())) {
    image->table = Table::kPc98;
    image->geometry = g;
    image->partitions = parts;
    return true;
  }
  if (looks_like_mbr(start)) {
    image->table = Table::kMbr;
    image->geometry = Geometry{512, 0, 0};
    image->partitions = mbr_partitions(start, read, h.data_offset, h.data_bytes);
    return true;
  }
  return false;
}

bool as_disk(const ReadAt& read, const DiskHeader& h, bool header_geometry, DiskImage* image) {
  if (h.data_bytes < 1024) return false;
  uint8_t start[1024];
  if (!read(h.data_offset, start, sizeof start)) return false;
  image->disk_offset = h.data_offset;
  image->disk_bytes = h.data_bytes;
  // A table that leads to a FAT volume wins, PC-98 before MBR; as_other_disk, which accepts a
  // table without one, comes last or it would hide the others.
  if (as_pc98_disk(read, start + 512, h, header_geometry, image)) return true;
  if (h.second_table_at && as_pc98_disk(read, start + h.second_table_at, h, header_geometry, image)) return true;
  return as_mbr_disk(read, start, h, image) || as_other_disk(read, start, h, header_geometry, image);
}

// A hard disk of a container header: its map, and its table (or, with
// `bare`, a volume without one).
bool as_hard_disk(const ReadAt& file, uint64_t file_size, Container kind, const DiskHeader& h, bool bare,
                  DiskImage* image) {
  image->container = kind;
  auto map = std::make_shared<LinearMap>();
  map->grows = h.grows;
  image->map = map;
  // A growing disk may have parts the file does not hold yet, so it is read through the map. The
  // reader refers to the map, which image->map keeps alive.
  ReadAt read = h.grows ? disk_reader(*map, file, file_size) : file;
  return as_disk(read, h, true, image) || (bare && as_bare_volume(read, h.data_offset, h.data_bytes, image));
}

// A floppy container's disk: the grid its BPB gives (or its tracks' usual
// shape), and its volume. A floppy without a FAT volume is listed all the
// same, with no partition.
void as_floppy(const ReadAt& file, uint64_t file_size, Container kind, FloppyMap disk, DiskImage* image) {
  auto map = std::make_shared<FloppyMap>(std::move(disk));
  // The usual grid comes first because reading the boot sector already needs a sector size.
  map->use_usual_grid();
  ReadAt read = disk_reader(*map, file, file_size);
  uint32_t first = map->sector_bytes();
  std::vector<uint8_t> boot(first);
  if (first >= 64 && read(0, boot.data(), first) && is_boot_sector(boot.data(), first, ~0ull >> 1)) {
    // Bytes per sector, sectors per track and heads from the BPB; if use_grid refuses them, the
    // usual grid stays in force.
    map->use_grid(get16(&boot[11]), get16(&boot[24]), get16(&boot[26]));
  }
  image->container = kind;
  image->map = map;
  image->floppy = true;
  image->name = map->name;
  image->media = map->media;
  image->write_protected = map->write_protected;
  image->disk_bytes = map->disk_bytes();
  image->geometry = Geometry{map->sector_bytes(), 0, 0};
  as_bare_volume(read, 0, map->disk_bytes(), image);
}

// The floppy containers with a signature. *known: the file has one.
bool floppy_kind(const ReadAt& file, uint64_t file_size, const uint8_t* start, size_t n, bool* known,
                 std::vector<DiskImage>* disks) {
  FloppyMap disk;
  Container kind;
  bool r1 = false;
  *known = true;
  if (has_nfd_signature(start, n)) {
    // *known is already true, so a signed container that cannot be read ends the search instead of
    // being tried as another kind.
    if (!read_nfd(file, file_size, &disk, &r1)) return false;
    kind = r1 ? Container::kNfd1 : Container::kNfd0;
  } else if (has_fdd_signature(start, n)) {
    if (!read_fdd(file, file_size, &disk)) return false;
    kind = Container::kFdd;
  } else if (has_dim_signature(start, n)) {
    if (!read_dim(file, file_size, &disk)) return false;
    kind = Container::kDim;
  } else {
    *known = false;
    return false;
  }
  disks->emplace_back();
  as_floppy(file, file_size, kind, std::move(disk), &disks->back());
  return true;
}

bool d88_kind(const ReadAt& file, uint64_t file_size, std::vector<DiskImage>* disks) {
  std::vector<FloppyMap> floppies;
  if (!read_d88(file, file_size, &floppies)) return false;
  for (FloppyMap& floppy : floppies) {
    disks->emplace_back();
    as_floppy(file, file_size, Container::kD88, std::move(floppy), &disks->back());
  }
  return true;
}

// The hard disks and FDI whose headers have a signature or a form of
// their own. *known: the file has such a header.
bool headed_disk(const ReadAt& file, uint64_t file_size, const uint8_t* start, size_t n, bool* known,
                 DiskImage* image) {
  DiskHeader h;
  *known = true;
  if (read_nhd(start, n, file_size, &h)) return as_hard_disk(file, file_size, Container::kNhd, h, true, image);
  if (read_hdd(start, n, file_size, &h)) return as_hard_disk(file, file_size, Container::kHdd, h, true, image);
  // FDI and HDI share this header. If a FAT volume starts right at the data it is FDI; otherwise a
  // partition table is looked for and it is HDI.
  if (read_hdi(start, n, file_size, &h)) {
    image->map = std::make_shared<LinearMap>();
    image->container = Container::kFdi;
    if (as_bare_volume(file, h.data_offset, h.data_bytes, image)) return true;
    image->container = Container::kHdi;
    return as_disk(file, h, true, image);
  }
  *known = false;
  return false;
}

// THD, then a bare volume or a raw disk.
bool unsigned_disk(const ReadAt& file, uint64_t file_size, const uint8_t* start, size_t n, DiskImage* image) {
  DiskHeader h;
  // A THD attempt that fails may already have written to the image, so it is made anew below
  // before the next kind is tried.
  if (read_thd(start, n, file_size, &h) && as_hard_disk(file, file_size, Container::kThd, h, false, image)) {
    return true;
  }
  *image = DiskImage();
  image->map = std::make_shared<LinearMap>();
  image->container = Container::kBareVolume;
  // A valid boot sector settles it: the file is not tried as a raw disk even if the volume is then
  // refused.
  if (is_boot_sector(start, n, file_size)) return as_bare_volume(file, 0, file_size, image);
  image->container = Container::kRawDisk;
  if (as_disk(file, DiskHeader{0, file_size, {}, false, 0}, false, image)) return true;
  image->container = Container::kBareVolume;
  // Last, a volume whose start is no boot sector, for which as_bare_volume tries to have one made
  // up from its size and first bytes.
  return as_bare_volume(file, 0, file_size, image);
}

bool find_disks(const ReadAt& file, uint64_t file_size, std::vector<DiskImage>* disks) {
  uint8_t start[kProbe];
  size_t n = probe(file, 0, file_size, start);
  if (n == 0) return false;
  bool known = false;
  if (floppy_kind(file, file_size, start, n, &known, disks) || known) return known && !disks->empty();
  DiskImage image;
  // d88_kind adds its disks to the list itself, so when it accepts the file, image is not pushed.
  // A known header skips both it and unsigned_disk.
  if (headed_disk(file, file_size, start, n, &known, &image) ||
      (!known && !d88_kind(file, file_size, disks) && unsigned_disk(file, file_size, start, n, &image))) {
    disks->push_back(std::move(image));
  }
  return !disks->empty();
}

}  // namespace

const char* container_name(Container container) {
  switch (container) {
    case Container::kBareVolume: return "FAT volume";
    case Container::kFdi: return "FDI";
    case Container::kHdi: return "HDI";
    case Container::kNhd: return "NHD";
    case Container::kRawDisk: return "raw disk";
    case Container::kD88: return "D88";
    case Container::kNfd0: return "NFD r0";
    case Container::kNfd1: return "NFD r1";
    case Container::kFdd: return "FDD";
    case Container::kHdd: return "HDD";
    case Container::kThd: return "THD";
    case Container::kDim: return "DIM";
  }
  return "";
}

const char* table_name(Table table) {
  switch (table) {
    case Table::kNone: return "";
    case Table::kPc98: return "PC-98";
    case Table::kMbr: return "MBR";
  }
  return "";
}

ReadAt disk_reader(const DiskMap& map, const ReadAt& file, uint64_t file_size) {
  // Holds the map by reference and the file by copy, so the map has to outlive the reader.
  return [&map, file, file_size](uint64_t offset, void* out, size_t n) {
    std::vector<Piece> pieces;
    if (!map.pieces(offset, n, &pieces)) return false;
    uint8_t* p = static_cast<uint8_t*>(out);
    for (const Piece& piece : pieces) {
      // A stored piece of 512 bytes at 10000 in a file of 10200 has 200 there. A growing map gets
      // 312 zeros for the rest; any other fails, perhaps with out partly filled.
      uint64_t there = !piece.stored || piece.at >= file_size ? 0 : std::min<uint64_t>(piece.bytes, file_size - piece.at);
      if (!piece.stored) {
        std::memset(p, piece.fill, piece.bytes);
      } else if (there < piece.bytes && !map.grows) {
        return false;
      } else {
        if (there && !file(piece.at, p, static_cast<size_t>(there))) return false;
        std::memset(p + there, 0, piece.bytes - there);
      }
      p += piece.bytes;
    }
    return true;
  };
}

const char* signature_kind(const ReadAt& file, uint64_t file_size) {
  uint8_t start[kProbe];
  size_t n = probe(file, 0, file_size, start);
  // Only the signature is compared, so a file with a damaged header still gets its kind.
  if (n >= sizeof kNhdSignature && std::memcmp(start, kNhdSignature, sizeof kNhdSignature) == 0) return "NHD";
  if (has_nfd_signature(start, n)) return "NFD";
  if (has_fdd_signature(start, n)) return "FDD";
  if (has_hdd_signature(start, n)) return "HDD";
  if (has_dim_signature(start, n)) return "DIM";
  return nullptr;
}

bool recognise_image(const ReadAt& file, uint64_t file_size, int keep, std::vector<DiskImage>* disks) {
  disks->clear();
  if (!find_disks(file, file_size, disks)) return false;
  for (size_t i = 0; i < disks->size(); ++i) {
    // keep counts from 1; the other disks stay in the list without their map, and 0 drops every
    // map.
    if (static_cast<int>(i) + 1 != keep) (*disks)[i].map.reset();
  }
  return true;
}

}  // namespace platform::image
