// The BPB of a FAT volume: fields, checks and the layout they give.
#include "diskimage/fat_layout.h"

#include <cstring>

#include "diskimage/image_bytes.h"

namespace platform::image {

namespace {

// Largest cluster accepted, in bytes: 128 sectors of 2,048 bytes just pass, 128 of 4,096 do not.
constexpr uint32_t kMaxClusterBytes = 256 * 1024;
// These limits are compared with the cluster count, not with the highest cluster number: 4,084
// clusters make a FAT12 volume, 4,085 a FAT16 one.
constexpr uint32_t kFat12Limit = 4085;
constexpr uint32_t kFat16Limit = 65525;
// A FAT32 count is capped one below this, so the highest cluster number is 0x0FFFFFF5 and stays
// clear of the bad-cluster mark 0x0FFFFFF7.
constexpr uint32_t kFat32Limit = 0x0FFFFFF5;

bool power_of_two(uint32_t v) { return v != 0 && (v & (v - 1)) == 0; }

// A floppy format that may have been written without a BPB, one row each.
struct Floppy {
  uint64_t bytes;
  uint16_t sector_bytes;
  uint8_t cluster_sectors;
  uint16_t root_entries;
  uint16_t sectors;
  uint8_t media;
  uint16_t fat_sectors;
  uint16_t track_sectors;
};
// In each row sectors times sector_bytes equals bytes, as in 1,232 * 1,024 = 1,261,568. A new row
// must keep this, since the size picks the row and the sector count goes into the BPB.
constexpr Floppy kFloppies[] = {
    {1'261'568, 1024, 1, 192, 1232, 0xFE, 2, 8},   // PC-98 2HD, 77 cylinders of 8 sectors of 1,024 bytes
    {1'474'560, 512, 1, 224, 2880, 0xF0, 9, 18},   // 1.44 MB 2HD
    {1'228'800, 512, 1, 224, 2400, 0xF9, 7, 15},   // 1.2 MB 2HC
    {737'280, 512, 2, 112, 1440, 0xF9, 3, 9},      // 720 KB 2DD
    {655'360, 512, 2, 112, 1280, 0xFB, 2, 8},      // 640 KB 2DD
};

struct Bpb {
  uint32_t sector_bytes, cluster_sectors, reserved, fats, root_entries, total, fat16, fat32;
  uint32_t ext_flags, root_cluster, fsinfo, backup;
  uint8_t media;
};

// Reads up to byte 35 unconditionally, so the caller must have checked n first. The FAT32 fields
// are read only when the 16-bit FAT size is 0 and the sector is long enough; otherwise they stay
// 0, and check_fields then refuses a volume that has neither FAT size.
Bpb read_bpb(const uint8_t* s, size_t n) {
  Bpb b = {};
  b.sector_bytes = get16(s + 11);
  b.cluster_sectors = s[13];
  b.reserved = get16(s + 14);
  b.fats = s[16];
  b.root_entries = get16(s + 17);
  // The 16-bit total wins when it is not 0; larger volumes leave it 0 and use the 32-bit one.
  b.total = get16(s + 19) ? get16(s + 19) : get32(s + 32);
  b.media = s[21];
  b.fat16 = get16(s + 22);
  if (b.fat16 == 0 && n >= 90) {
    b.fat32 = get32(s + 36);
    b.ext_flags = get16(s + 40);
    b.root_cluster = get32(s + 44);
    b.fsinfo = get16(s + 48);
    b.backup = get16(s + 50);
  }
  return b;
}

// Returns the name of the first bad field, or nullptr. The later divisions by the sector and
// cluster sizes rely on it, because power_of_two refuses 0.
const char* check_fields(const Bpb& b) {
  if (b.sector_bytes < 256 || b.sector_bytes > 4096 || !power_of_two(b.sector_bytes)) return "bytes per sector";
  if (!power_of_two(b.cluster_sectors) || b.cluster_sectors * b.sector_bytes > kMaxClusterBytes) {
    return "sectors per cluster";
  }
  if (b.reserved == 0) return "reserved sectors";
  if (b.fats == 0 || b.fats > 4) return "number of FATs";
  if (b.total == 0) return "total sectors";
  if (b.fat16 == 0 && b.fat32 == 0) return "sectors per FAT";
  // The fixed root directory goes with the 16-bit FAT size: FAT12/16 must have one, and FAT32 must
  // not, since its root is a cluster chain.
  if (b.fat16 != 0 && b.root_entries == 0) return "root directory entries";
  if (b.fat16 == 0 && b.root_entries != 0) return "root directory entries";
  return nullptr;
}

// Places the FAT copies: FAT32 may write only its active one.
void place_fats(const Bpb& b, FatLayout* l) {
  l->fat_sectors = b.fat16 ? b.fat16 : b.fat32;
  l->fat_count = b.fats;
  l->fat_first = b.reserved;
  l->fat_copies_first = b.reserved;
  // Bit 7 of the flags turns mirroring off and the low four bits name the active copy. With 32
  // reserved sectors, 1,000 sectors per FAT and flags 0x81, the only copy read and written starts
  // at sector 1,032. An active number that is not below the count of FATs is ignored, and all
  // copies are kept.
  if (b.fat16 == 0 && (b.ext_flags & 0x80) && (b.ext_flags & 0x0F) < b.fats) {
    l->fat_first = b.reserved + (b.ext_flags & 0x0F) * l->fat_sectors;
    l->fat_copies_first = l->fat_first;
    l->fat_count = 1;
  }
}

// The clusters that can be used: those the BPB counts, that the FAT can
// describe and that lie inside the partition.
uint32_t usable_clusters(uint32_t counted, const FatLayout& l, uint32_t volume_sectors) {
  uint32_t bits = l.type == FatType::kFat12 ? 12 : l.type == FatType::kFat16 ? 16 : 32;
  // Computed in 64 bits, because the bit count of a large FAT does not fit in 32.
  uint64_t entries = static_cast<uint64_t>(l.fat_sectors) * l.sector_bytes * 8 / bits;
  uint64_t n = counted;
  // Entries 0 and 1 belong to no cluster, hence the 2. A 1.44 MB floppy has 9 * 512 * 8 / 12 =
  // 3,072 entries, enough for its 2,847 clusters.
  if (entries < n + 2) n = entries >= 2 ? entries - 2 : 0;
  // The caller must have made sure that volume_sectors is above data_first, or this subtraction
  // wraps. A partial cluster at the end is dropped.
  uint64_t inside = (volume_sectors - l.data_first) / l.cluster_sectors;
  return static_cast<uint32_t>(n < inside ? n : inside);
}

// Needs the type already set, as the signature lies at 38 on FAT12/16 and at 66 on FAT32, with the
// label 5 bytes after it. The length is tested before the signature byte is read.
void place_label(const uint8_t* s, size_t n, FatLayout* l) {
  uint32_t signature = l->type == FatType::kFat32 ? 66 : 38;
  l->label_offset = signature + 5;
  l->label_in_boot = n >= l->label_offset + 11 && s[signature] == 0x29;
}

}  // namespace

// The order of steps matters: the fields are checked before they divide anything, the type is
// settled before usable_clusters, and the cluster count before max_cluster is asked. On failure
// the layout may be partly filled and must not be used.
bool parse_boot_sector(const uint8_t* s, size_t n, uint64_t volume_bytes, FatLayout* l, std::string* why) {
  *l = FatLayout();
  if (n < 64) {
    *why = "the boot sector is cut short";
    return false;
  }
  Bpb b = read_bpb(s, n);
  if (const char* bad = check_fields(b)) {
    *why = std::string("the boot sector's ") + bad + " makes no sense";
    return false;
  }
  l->sector_bytes = b.sector_bytes;
  l->cluster_sectors = b.cluster_sectors;
  l->cluster_bytes = b.sector_bytes * b.cluster_sectors;
  l->reserved_sectors = b.reserved;
  l->media = b.media;
  place_fats(b, l);
  l->root_entries = b.root_entries;
  l->root_first = b.reserved + b.fats * l->fat_sectors;
  // Rounded up to whole sectors: 224 entries take 7,168 bytes, which is 14 sectors of 512.
  l->root_sectors = (b.root_entries * 32 + b.sector_bytes - 1) / b.sector_bytes;
  // Summed in 64 bits because a huge FAT size could wrap the 32-bit sums above; those are right
  // once this one has passed the test below.
  uint64_t data_first = static_cast<uint64_t>(b.reserved) + static_cast<uint64_t>(b.fats) * l->fat_sectors +
                        l->root_sectors;
  uint64_t volume_sectors64 = volume_bytes / b.sector_bytes;
  uint32_t volume_sectors = static_cast<uint32_t>(volume_sectors64 < b.total ? volume_sectors64 : b.total);
  // Also keeps the two subtractions of data_first further on from wrapping.
  if (data_first >= b.total || data_first >= volume_sectors) {
    *why = "the FAT and root directory do not fit in the volume";
    return false;
  }
  l->data_first = static_cast<uint32_t>(data_first);
  l->sectors = volume_sectors;
  // Counted from the BPB's total, not from the sectors present, so that a truncated volume keeps
  // its FAT type and its entries are still read at the right width.
  uint32_t counted = (b.total - l->data_first) / b.cluster_sectors;
  // A zero 16-bit FAT size alone decides for FAT32, even when the cluster count is small.
  if (b.fat16 == 0) {
    l->type = FatType::kFat32;
  } else {
    l->type = counted < kFat12Limit ? FatType::kFat12 : FatType::kFat16;
    if (counted >= kFat16Limit) {
      *why = "the volume has too many clusters for its FAT";
      return false;
    }
  }
  if (l->type == FatType::kFat32 && counted >= kFat32Limit) counted = kFat32Limit - 1;
  l->clusters = usable_clusters(counted, *l, volume_sectors);
  if (l->clusters == 0) {
    *why = "the volume has no clusters";
    return false;
  }
  if (l->type == FatType::kFat32) {
    if (b.root_cluster < 2 || b.root_cluster > l->max_cluster()) {
      *why = "the root directory's cluster lies outside the volume";
      return false;
    }
    l->root_cluster = b.root_cluster;
    // Both sectors must lie in the reserved area after the boot sector. Anything else becomes 0,
    // which means none; so does a backup that claims the FSInfo sector.
    l->fsinfo_sector = b.fsinfo > 0 && b.fsinfo < b.reserved ? b.fsinfo : 0;
    l->backup_boot = b.backup > 0 && b.backup < b.reserved && b.backup != b.fsinfo ? b.backup : 0;
  }
  place_label(s, n, l);
  return true;
}

// The media byte must be 0xF0 or 0xF8 to 0xFF. This test is made only here: parse_boot_sector
// records the byte without judging it.
bool is_boot_sector(const uint8_t* s, size_t n, uint64_t volume_bytes) {
  if (n < 64) return false;
  uint8_t media = s[21];
  if (media != 0xF0 && media < 0xF8) return false;
  FatLayout l;
  std::string why;
  return parse_boot_sector(s, n, volume_bytes, &l, &why);
}

bool floppy_boot_sector(uint64_t volume_bytes, const uint8_t* start, size_t n, uint8_t* out) {
  for (const Floppy& f : kFloppies) {
    // The first FAT is expected right after one boot sector, so its first three bytes must be
    // within the n given.
    if (f.bytes != volume_bytes || n < f.sector_bytes + 3u) continue;
    const uint8_t* fat = start + f.sector_bytes;
    // The size tells apart the formats that share a media byte, such as the two with 0xF9. Until a
    // row matches, out is left untouched.
    if (fat[0] != f.media || fat[1] != 0xFF || fat[2] != 0xFF) continue;
    std::memset(out, 0, kFloppyBpbBytes);
    out[0] = 0xEB;
    out[1] = 0x3C;
    out[2] = 0x90;
    put16(out + 11, f.sector_bytes);
    out[13] = f.cluster_sectors;
    // One reserved sector, in agreement with where the FAT was found above.
    put16(out + 14, 1);
    out[16] = 2;
    put16(out + 17, f.root_entries);
    put16(out + 19, f.sectors);
    out[21] = f.media;
    put16(out + 22, f.fat_sectors);
    put16(out + 24, f.track_sectors);
    put16(out + 26, 2);
    return true;
  }
  return false;
}

}  // namespace platform::image
