// The image writer and the referee calls of the image tests.
#include "tests/support/image_fixture.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "diskimage/image_volume.h"
#include "tests/support/le_bytes.h"

namespace image_test {

namespace fs = std::filesystem;

namespace {


// Works in whole numbers and needs a unit above zero: 1,025 with a unit of 512 gives 1,536, while
// 0 and exact multiples stay as they are.
uint64_t round_up(uint64_t v, uint64_t unit) { return (v + unit - 1) / unit * unit; }

// The partition-table byte for a volume, read from its own BPB.
int fat_bits_of(const std::string& volume) {
  // Returns 12, 16 or 32. The 16-bit FAT size at byte 22 is zero on FAT32, so that is tested
  // first; only then is the type text at byte 54 looked at. A file under 64 bytes counts as 16.
  std::string b = file_bytes(volume, 0, 512);
  if (b.size() < 64) return 16;
  uint32_t fat16 = static_cast<uint8_t>(b[22]) | static_cast<uint8_t>(b[23]) << 8;
  if (fat16 == 0) return 32;
  return std::memcmp(b.data() + 54, "FAT12", 5) == 0 ? 12 : 16;
}

// A PC-98 disk: IPL sector, the table at byte 512 (or in sector 1), each
// volume from a cylinder of its own.
std::string pc98_disk(const DiskSpec& shape, std::vector<uint64_t>* offsets) {
  size_t table = shape.table_in_sector_1 ? shape.sector_bytes : 512;
  uint64_t cylinder = uint64_t{shape.heads} * shape.sectors * shape.sector_bytes;
  // Cylinder 0 holds just the IPL sector and the table, so the first volume starts one whole
  // cylinder in: 8 heads x 17 sectors x 512 bytes = byte 69,632.
  std::string disk(static_cast<size_t>(cylinder), '\0');
  disk[0] = static_cast<char>(0xEB);
  disk[1] = 0x1F;
  std::memcpy(&disk[4], "IPL1", 4);
  disk[510] = 0x55;
  disk[511] = static_cast<char>(0xAA);
  uint32_t next_cylinder = 1;
  for (size_t i = 0; i < shape.volumes.size(); ++i) {
    std::string volume = file_bytes(shape.volumes[i]);
    // Entries address whole cylinders, so a part of one counts in full: a 1,048,576-byte volume on
    // 69,632-byte cylinders takes 16, not 15.
    uint32_t cylinders = static_cast<uint32_t>(round_up(volume.size(), cylinder) / cylinder);
    size_t e = table + 32 * i;
    int bits = fat_bits_of(shape.volumes[i]);
    disk[e] = static_cast<char>(0xA0);
    disk[e + 1] = static_cast<char>(0x80 | (bits == 12 ? 0x01 : bits == 16 ? 0x21 : 0x61));
    put16(disk, e + 6, next_cylinder);   // IPL: sector 0, head 0
    put16(disk, e + 10, next_cylinder);  // start: sector 0, head 0
    disk[e + 12] = static_cast<char>(shape.sectors - 1);
    disk[e + 13] = static_cast<char>(shape.heads - 1);
    // The end cylinder is inclusive: a volume of 16 cylinders from cylinder 1 ends at 16, and the
    // next one starts at 17.
    put16(disk, e + 14, next_cylinder + cylinders - 1);
    std::string name = "MS-DOS" + std::string(10, ' ');
    std::memcpy(&disk[e + 16], name.data(), 16);
    // Taken before the volume is appended, so it is the volume's first byte. It counts from the
    // start of the bare disk; write_image adds the container's header.
    offsets->push_back(disk.size());
    // The padding keeps the file in step with next_cylinder. Without it the next volume would lie
    // before the cylinder its entry names.
    volume.resize(static_cast<size_t>(uint64_t{cylinders} * cylinder), '\0');
    disk += volume;
    next_cylinder += cylinders;
  }
  return disk;
}

// Fills one of the four 16-byte entries that start at byte 446; slot 1 is at 462. Only the type,
// first sector and sector count are set, and the CHS fields stay zero. `sector` may be a whole
// disk, since the MBR is its first 512 bytes. The caller chooses what `start` counts from.
void mbr_entry(std::string& sector, int slot, int type, uint32_t start, uint32_t count) {
  size_t e = 446 + 16 * slot;
  sector[e + 4] = static_cast<char>(type);
  put32(sector, e + 8, start);
  put32(sector, e + 12, count);
}

// The type must agree with the FAT inside the volume, so it comes from the volume's own boot
// sector: 0x01 for FAT12, 0x06 for FAT16, 0x0C for FAT32 with LBA.
int mbr_type(const std::string& volume) {
  int bits = fat_bits_of(volume);
  return bits == 12 ? 0x01 : bits == 16 ? 0x06 : 0x0C;
}

// An MBR disk: volumes from sector 2048 in primary partitions, or the
// second and later ones as logical partitions of an extended one, each
// behind an EBR of its own.
std::string mbr_disk(const DiskSpec& shape, std::vector<uint64_t>* offsets) {
  constexpr uint32_t kGap = 2048;
  std::vector<std::string> volumes;
  std::vector<uint32_t> sectors;
  for (const std::string& v : shape.volumes) {
    volumes.push_back(file_bytes(v));
    sectors.push_back(static_cast<uint32_t>(round_up(volumes.back().size(), 512) / 512));
    // Whole sectors keep disk.size() a multiple of 512, which the division for `here` below relies
    // on.
    volumes.back().resize(static_cast<size_t>(uint64_t{sectors.back()} * 512), '\0');
  }
  std::string disk(kGap * 512, '\0');
  disk[510] = 0x55;
  disk[511] = static_cast<char>(0xAA);
  // The first EBR directly follows volume 0, so at least one volume is needed. With volumes of
  // 4,096, 1,000 and 500 sectors this is 6,144.
  uint32_t extended_start = kGap + sectors[0];
  uint32_t extended_size = 0;
  // Each logical volume costs one sector more than its size, for its EBR: 1,001 + 501 = 1,502
  // sectors in the same example.
  for (size_t i = 1; i < sectors.size(); ++i) extended_size += 1 + sectors[i];
  for (size_t i = 0; i < volumes.size(); ++i) {
    uint32_t here = static_cast<uint32_t>(disk.size() / 512);
    if (shape.extended && i > 0) {
      std::string ebr(512, '\0');
      ebr[510] = 0x55;
      ebr[511] = static_cast<char>(0xAA);
      // A logical volume's start counts from its own EBR, which it directly follows, hence 1.
      mbr_entry(ebr, 0, mbr_type(shape.volumes[i]), 1, sectors[i]);
      // The link to the next EBR counts from the start of the extended partition, not from this
      // EBR. In the example the first EBR is at 6,144 and the next at 7,145, so the link says
      // 1,001, with a count of 501 that takes in the next EBR. The last EBR gets no link, which
      // ends the chain.
      if (i + 1 < volumes.size()) mbr_entry(ebr, 1, 0x05, here + 1 + sectors[i] - extended_start, 1 + sectors[i + 1]);
      disk += ebr;
    } else {
      // The slot is the volume's index, so without `extended` at most four volumes fit the table.
      mbr_entry(disk, static_cast<int>(i), mbr_type(shape.volumes[i]), here, sectors[i]);
    }
    // Taken after any EBR was appended, so it points at the volume's boot sector.
    offsets->push_back(disk.size());
    disk += volumes[i];
  }
  if (shape.extended && volumes.size() > 1) mbr_entry(disk, 1, 0x05, extended_start, extended_size);
  return disk;
}

// The 4,096-byte header of FDI and HDI.
std::string hdi_header(uint32_t type, uint64_t data, const DiskSpec& shape) {
  // `data` is the size of what follows the header, without the header itself. The cylinder count
  // is rounded down: a floppy of 1,261,568 bytes with 2 heads of 8 sectors of 1,024 bytes gives
  // 77.
  std::string h(4096, '\0');
  uint64_t cylinder = uint64_t{shape.heads} * shape.sectors * shape.sector_bytes;
  put32(h, 4, type);
  put32(h, 8, 4096);
  put32(h, 12, static_cast<uint32_t>(data));
  put32(h, 16, shape.sector_bytes);
  put32(h, 20, shape.sectors);
  put32(h, 24, shape.heads);
  put32(h, 28, static_cast<uint32_t>(data / cylinder));
  return h;
}

// HDD's 220-byte header: signature, comment, size in MB, sector size,
// sectors, heads, cylinders, total sectors.
std::string hdd_header(uint64_t data, const DiskSpec& shape) {
  std::string h(0xDC, '\0');
  std::memcpy(&h[0], "VHD1.00", 7);
  std::memcpy(&h[8], "made for a test", 15);
  uint64_t cylinder = uint64_t{shape.heads} * shape.sectors * shape.sector_bytes;
  put16(h, 0x8C, static_cast<uint32_t>(data >> 20));
  put16(h, 0x8E, shape.sector_bytes);
  // Sectors and heads have one byte each here, so both must stay below 256; the other headers have
  // wider fields.
  h[0x90] = static_cast<char>(shape.sectors);
  h[0x91] = static_cast<char>(shape.heads);
  put16(h, 0x92, static_cast<uint32_t>(data / cylinder));
  put32(h, 0x94, static_cast<uint32_t>(data / shape.sector_bytes));
  return h;
}

// NHD's 512-byte header: the signature, a comment, then from 0x110 the header's own size,
// cylinders, heads, sectors per track and sector size. The cylinders take 32 bits, the last three
// 16 each.
std::string nhd_header(uint64_t data, const DiskSpec& shape) {
  std::string h(512, '\0');
  std::memcpy(&h[0], "T98HDDIMAGE.R0", 14);
  std::memcpy(&h[16], "made for a test", 15);
  uint64_t cylinder = uint64_t{shape.heads} * shape.sectors * shape.sector_bytes;
  put32(h, 0x110, 512);
  put32(h, 0x114, static_cast<uint32_t>(data / cylinder));
  put16(h, 0x118, shape.heads);
  put16(h, 0x11A, shape.sectors);
  put16(h, 0x11C, shape.sector_bytes);
  return h;
}

}  // namespace

// The static keeps the answer for the whole process, so the shell is asked once however many tests
// call this.
bool have_referees() {
  static const bool there = run("command -v mkfs.fat && command -v mcopy && command -v fsck.fat").status == 0;
  return there;
}

// mtools reads short names as Shift-JIS (code page 932), as PC-98 DOS wrote them.
const std::string& mtools_config() {
  // The file is written on the first call only. The process id in its name keeps test programs
  // that run side by side from sharing one.
  static const std::string path = [] {
    std::string p = fs::temp_directory_path().string() + "/zorva-mtoolsrc-" + std::to_string(::getpid());
    put_file(p, "default_codepage=932\n");
    std::atexit([] { ::unlink(mtools_config().c_str()); });
    return p;
  }();
  return path;
}

Run run(const std::string& command, bool shift_jis) {
  // The variables are set in front of the command, so the test process's own environment stays as
  // it was.
  std::string line = "MTOOLS_SKIP_CHECK=1 PATH=\"$PATH:/usr/sbin:/sbin\" " +
                     (shift_jis ? "MTOOLSRC=" + quote(mtools_config()) + " " : std::string()) + command + " 2>&1";
  // A status of -1 means the shell could not be started or did not exit normally; otherwise it is
  // the command's exit status.
  Run r{-1, ""};
  FILE* p = ::popen(line.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  int status = ::pclose(p);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

std::string quote(const std::string& text) {
  // Nothing is special to the shell inside single quotes except the quote itself, so each one
  // closes the text, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
  std::string q = "'";
  for (char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

Scratch::Scratch() {
  // On /dev/shm when there is one: the journal's flushes cost nothing there.
  std::error_code ec;
  std::string root = fs::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0
                         ? std::string("/dev/shm")
                         : fs::temp_directory_path().string();
  std::string base = root + "/zorva-image-XXXXXX";
  // mkdtemp replaces the six X in place, so `base` must be a writable string of its own.
  char* made = ::mkdtemp(base.data());
  if (!made) ADD_FAILURE() << "mkdtemp failed";
  // After a failure the object still has a path, one that should not exist, so later file calls
  // fail rather than land in a real directory.
  dir_ = made ? made : "/nonexistent";
}

Scratch::~Scratch() {
  // With an error code remove_all reports trouble instead of throwing, which a destructor must not
  // do.
  std::error_code ec;
  fs::remove_all(dir_, ec);
}

bool make_volume(const std::string& path, const VolumeSpec& shape) {
  // -C makes the file itself and refuses one that exists, so the path must be new. The size goes
  // last and in units of 1,024 bytes: 1,474,560 becomes 1440.
  std::string command = "mkfs.fat -C -F " + std::to_string(shape.fat) + " -S " + std::to_string(shape.sector_bytes);
  if (shape.cluster_sectors) command += " -s " + std::to_string(shape.cluster_sectors);
  if (shape.root_entries) command += " -r " + std::to_string(shape.root_entries);
  if (!shape.label.empty()) command += " -n " + quote(shape.label);
  // A fixed volume id keeps the serial number from changing between runs. `extra` goes in unquoted
  // so that it can hold several options.
  command += " -i 12345678 " + shape.extra + " " + quote(path) + " " + std::to_string(shape.bytes / 1024);
  Run r = run(command);
  EXPECT_EQ(r.status, 0) << command << "\n" << r.out;
  return r.status == 0;
}

// The disk builders give offsets within the bare disk; each case with a header then moves them by
// that header's size, so the result counts from the start of the file.
std::vector<uint64_t> write_image(const std::string& path, const DiskSpec& shape) {
  std::vector<uint64_t> offsets;
  std::string out;
  switch (shape.wrap) {
    case Wrap::kBare:
      out = file_bytes(shape.volumes.at(0));
      offsets.push_back(0);
      break;
    case Wrap::kFdi: {
      std::string volume = file_bytes(shape.volumes.at(0));
      out = hdi_header(0x90, volume.size(), shape) + volume;
      offsets.push_back(4096);
      break;
    }
    case Wrap::kHdi: {
      std::string disk = pc98_disk(shape, &offsets);
      out = hdi_header(0, disk.size(), shape) + disk;
      for (uint64_t& o : offsets) o += 4096;
      break;
    }
    case Wrap::kNhd: {
      std::string disk = pc98_disk(shape, &offsets);
      out = nhd_header(disk.size(), shape) + disk;
      for (uint64_t& o : offsets) o += 512;
      break;
    }
    case Wrap::kPc98: out = pc98_disk(shape, &offsets); break;
    case Wrap::kMbr: out = mbr_disk(shape, &offsets); break;
    case Wrap::kHdd: {
      std::string disk = pc98_disk(shape, &offsets);
      out = hdd_header(disk.size(), shape) + disk;
      for (uint64_t& o : offsets) o += 0xDC;
      break;
    }
    case Wrap::kThd: {
      // THD's geometry is fixed, so a copy replaces the caller's sector size, heads and sectors
      // before the disk is laid out. A cylinder is 256 x 8 x 33 = 67,584 bytes, which puts the
      // first volume at 67,840 behind the 256-byte header.
      DiskSpec thd = shape;
      thd.sector_bytes = 256;
      thd.heads = kThdHeads;
      thd.sectors = kThdSectors;
      std::string disk = pc98_disk(thd, &offsets);
      std::string h(256, '\0');
      put32(h, 0, static_cast<uint32_t>(disk.size() / (256 * kThdHeads * kThdSectors)));
      out = h + disk;
      for (uint64_t& o : offsets) o += 256;
      break;
    }
  }
  // Only ever shortens the file. The headers and offsets still describe the whole disk, so an
  // offset may lie past the end of the file.
  if (shape.file_bytes && shape.file_bytes < out.size()) out.resize(static_cast<size_t>(shape.file_bytes));
  put_file(path, out);
  return offsets;
}

std::string at_offset(const std::string& image, uint64_t offset) {
  // mtools takes a byte offset after "@@". The first volume of an HDI with the default geometry is
  // at 4,096 + 69,632, so the argument ends in @@73728.
  return quote(offset ? image + "@@" + std::to_string(offset) : image);
}

std::string fsck_problems(const std::string& image, uint64_t offset, uint64_t size) {
  std::string bytes = file_bytes(image, offset, size);
  bytes.resize(static_cast<size_t>(size), '\0');  // a file that ends before its disk: zeros
  return fsck_volume(bytes);
}

std::string fsck_volume(const std::string& volume_bytes) {
  Scratch scratch;  // not beside the image: its disk may be full
  std::string copy = scratch.path("partition");
  put_file(copy, volume_bytes);
  Run r = run("fsck.fat -n " + quote(copy));
  std::istringstream lines(r.out);
  std::string line;
  std::string problems;
  while (std::getline(lines, line)) {
    // fsck.fat prints its version line and a count of files and clusters even for a sound volume.
    // Those two are dropped, and whatever else it says counts as a problem.
    bool banner = line.rfind("fsck.fat ", 0) == 0;
    bool summary = line.find(" files, ") != std::string::npos && line.find(" clusters") != std::string::npos;
    if (!banner && !summary) problems += line + "\n";
  }
  // A failure without a message must not look like the "" of a sound volume.
  if (r.status != 0 && problems.empty()) problems = "fsck.fat ended with status " + std::to_string(r.status);
  return problems;
}

std::string metadata_bytes(const std::string& image, uint64_t offset) {
  std::string b = file_bytes(image, offset, 64);
  if (b.size() < 64) return b;
  auto u16 = [&](size_t at) { return static_cast<uint32_t>(static_cast<uint8_t>(b[at]) | static_cast<uint8_t>(b[at + 1]) << 8); };
  uint32_t sector = u16(11);
  // Reserved sectors, then all FATs, then the root directory rounded up to whole sectors. For a
  // 1.44 MB floppy: 1 + 2 x 9 + 224 x 32 / 512 = 33 sectors, or 16,896 bytes.
  uint64_t first_data = u16(14) + static_cast<uint64_t>(static_cast<uint8_t>(b[16])) * u16(22) +
                        (u16(17) * 32 + sector - 1) / sector;
  return file_bytes(image, offset, first_data * sector);
}

std::string file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

std::string file_bytes(const std::string& path, uint64_t offset, uint64_t size) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(static_cast<std::streamoff>(offset));
  std::string out(static_cast<size_t>(size), '\0');
  in.read(out.data(), static_cast<std::streamsize>(size));
  // Cut to what was really read: a range that runs past the end comes back shorter, and a missing
  // file gives "".
  out.resize(static_cast<size_t>(in.gcount()));
  return out;
}

void put_file(const std::string& path, const std::string& bytes) {
  // The temporary stream closes at the end of the statement, so the bytes are in the file before a
  // command reads it.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void patch_file(const std::string& path, uint64_t offset, const std::string& bytes) {
  // Opened for both reading and writing, the file must exist and keeps its other bytes; opened for
  // writing alone it would be emptied.
  std::fstream f(path, std::ios::binary | std::ios::in | std::ios::out);
  f.seekp(static_cast<std::streamoff>(offset));
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void mcopy_in(const std::string& image, uint64_t offset, const std::string& host, const std::string& dos) {
  // -o overwrites an existing name without asking, since nobody is there to answer a prompt.
  Run r = run("mcopy -o -i " + at_offset(image, offset) + " " + quote(host) + " " + quote(dos));
  EXPECT_EQ(r.status, 0) << r.out;
}

void mmd(const std::string& image, uint64_t offset, const std::string& dos) {
  Run r = run("mmd -i " + at_offset(image, offset) + " " + quote(dos));
  EXPECT_EQ(r.status, 0) << r.out;
}

std::string mtype(const std::string& image, uint64_t offset, const std::string& dos, bool shift_jis) {
  // The target "-" sends the file to standard output, which run() collects.
  Run r = run("mcopy -n -i " + at_offset(image, offset) + " " + quote(dos) + " - 2>/dev/null", shift_jis);
  return r.status == 0 ? r.out : "<missing>";
}

std::vector<std::string> mdir_names(const std::string& image, uint64_t offset, const std::string& dos) {
  Run r = run("mdir -a -i " + at_offset(image, offset) + " " + quote(dos));
  std::vector<std::string> names;
  std::istringstream lines(r.out);
  std::string line;
  while (std::getline(lines, line)) {
    // "NAME     EXT   size date time  long name" or with <DIR> for the size.
    if (line.size() < 23 || line[0] == ' ' || line.rfind("Directory for", 0) == 0) continue;
    // mdir pads short names to fixed columns, the base in 0 to 7 and the extension in 9 to 11.
    std::string base = line.substr(0, 8);
    std::string ext = line.substr(9, 3);
    while (!base.empty() && base.back() == ' ') base.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    if (base == "." || base == "..") continue;
    std::string name = ext.empty() ? base : base + "." + ext;
    bool dir = line.find("<DIR>") != std::string::npos;
    // The first colon from column 23 on is the one in the time. Skipping it and the two digits of
    // the minutes leaves the long name, if there is one: "10:30  Read me.txt" gives "Read me.txt".
    size_t time = line.find(':', 23);
    std::string rest = time == std::string::npos || time + 3 > line.size() ? "" : line.substr(time + 3);
    while (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
    while (!rest.empty() && rest.back() == ' ') rest.pop_back();
    names.push_back(name + (dir ? "/" : "") + (rest.empty() ? "" : " " + rest));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::string mattrib(const std::string& image, uint64_t offset, const std::string& dos) {
  Run r = run("mattrib -i " + at_offset(image, offset) + " " + quote(dos));
  // The letters stand before the "::" of the path; without a "::" the result is empty.
  size_t end = r.out.find("::");
  std::string letters;
  for (char c : r.out.substr(0, end == std::string::npos ? 0 : end)) {
    if (c != ' ') letters += c;
  }
  return letters;
}

std::string mtime(const std::string& image, uint64_t offset, const std::string& dos) {
  std::string copy = image + ".mtime";
  Run r = run("mcopy -n -m -o -i " + at_offset(image, offset) + " " + quote(dos) + " " + quote(copy));
  struct stat st;
  if (r.status != 0 || ::stat(copy.c_str(), &st) != 0) return "<missing>";
  ::unlink(copy.c_str());
  char text[32];
  tm local;
  // mcopy takes the zoneless DOS time as local time, so turning it back the same way gives the
  // time stored in the volume, whatever the host's time zone.
  localtime_r(&st.st_mtime, &local);
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

// fcntl locks belong to a process and never conflict within one, so a child has to hold this one.
// It reports through `ready` and then keeps the lock until a byte arrives on `release_`.
Locker::Locker(const std::string& path, short type) {
  int ready[2];
  if (::pipe(ready) != 0 || ::pipe(release_) != 0) return;
  pid_ = ::fork();
  if (pid_ == 0) {
    // fcntl grants a write lock only on a descriptor open for writing. The zeroed start and length
    // below cover the whole file.
    int fd = ::open(path.c_str(), type == F_WRLCK ? O_RDWR : O_RDONLY);
    struct flock fl = {};
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    // F_SETLK fails at once when the lock is taken, so the parent gets an 'n' instead of waiting.
    char ok = fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 'y' : 'n';
    ssize_t w = ::write(ready[1], &ok, 1);
    (void)w;
    char c;
    ssize_t r = ::read(release_[0], &c, 1);
    (void)r;
    ::_exit(0);
  }
  char ok = 'n';
  // Waits for the child's answer, so locked_ is settled and the lock in force when the constructor
  // returns.
  ssize_t r = ::read(ready[0], &ok, 1);
  (void)r;
  locked_ = ok == 'y';
  ::close(ready[0]);
  ::close(ready[1]);
}

Locker::~Locker() {
  ssize_t w = ::write(release_[1], "x", 1);
  (void)w;
  // Waiting for the child's exit means the lock is gone once the destructor returns.
  if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  ::close(release_[0]);
  ::close(release_[1]);
}

// Tried in a child because a process does not conflict with its own locks, and because closing any
// descriptor of a file drops all fcntl locks the process holds on it. The child's exit frees the
// lock again, so the answer holds for that moment only. A file that cannot be opened gives false.
bool others_may_lock(const std::string& path) {
  pid_t child = ::fork();
  if (child == 0) {
    int fd = ::open(path.c_str(), O_RDWR);
    struct flock fl = {};
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    ::_exit(fd >= 0 && ::fcntl(fd, F_SETLK, &fl) == 0 ? 0 : 1);
  }
  int status;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::unique_ptr<platform::image::Volume> open_image(const std::string& image) {
  std::unique_ptr<platform::image::Volume> v;
  std::string message;
  // EXPECT lets the function go on and return, so the caller must check for null before using the
  // volume.
  EXPECT_EQ(platform::image::Volume::open(image.c_str(), 0, &v, &message), platform::image::OpenError::kNone)
      << message;
  return v;
}

std::string read_all(platform::image::Volume& v, const std::string& path, uint32_t chunk) {
  int f;
  if (v.open_file(path, platform::image::kModeRead, &f) != 0) return "<missing>";
  std::string out;
  std::string buf(chunk, '\0');
  uint32_t done;
  int rc;
  while ((rc = v.read(f, buf.data(), chunk, &done)) == 0 && done > 0) out.append(buf.data(), done);
  v.close(f);
  // The loop ends at the end of the file (rc 0, nothing read) or on an error; after an error the
  // bytes read so far are dropped.
  return rc == 0 ? out : "<read error>";
}

int write_all(platform::image::Volume& v, const std::string& path, const std::string& bytes, uint32_t chunk) {
  int f;
  if (int rc = v.create(path, 0, false, &f)) return rc;
  int first = 0;
  // `chunk` must be above zero, or `at` never moves. 10,000 bytes in pieces of 4,000 go out as
  // 4,000, 4,000 and 2,000; empty input makes no write call and leaves the file as create made it.
  for (size_t at = 0; at < bytes.size(); at += chunk) {
    uint32_t n = static_cast<uint32_t>(std::min<size_t>(chunk, bytes.size() - at));
    uint32_t done;
    int rc = v.write(f, bytes.data() + at, n, &done);
    // Later pieces are still written after a failure, but only the first failure is kept.
    if (!first && (rc || done != n)) first = rc ? rc : -1;
  }
  // Closed even after a failed write, so the handle is given back; the result of the close counts
  // only when all writes succeeded.
  int rc = v.close(f);
  return first ? first : rc;
}

}  // namespace image_test
