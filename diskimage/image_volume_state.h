// What an open image volume holds, shared by the files that carry out its
// calls: the image, the layout, the sector cache and FAT, the open files,
// and the frame of every call (lock, write protection, commit or rollback).
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "diskimage/disk_io.h"
#include "diskimage/disk_map.h"
#include "diskimage/fat_dir_index.h"
#include "diskimage/fat_directory.h"
#include "diskimage/fat_layout.h"
#include "diskimage/fat_paths.h"
#include "diskimage/fat_table.h"
#include "diskimage/image_host.h"
#include "diskimage/image_sectors.h"
#include "diskimage/image_volume.h"

namespace platform::image {

inline constexpr int kMaxOpenFiles = 32;

struct OpenFile {
  bool used = false;
  int mode = kModeRead;
  // Opened in place: where its entry is, and what shows that it is still this file's.
  SlotPlace place;
  ShortName name{};
  uint32_t cluster = 0;      // first cluster (files written in place)
  uint32_t size = 0;
  uint8_t attributes = 0;
  uint16_t date = 0;
  uint16_t time = 0;
  uint32_t position = 0;
  // Made by create: the bytes go to `chain` (clusters free on disk, held in
  // memory) and take the path's name at the close, replacing what it names
  // then (must_be_new: only when it names nothing).
  bool replacing = false;
  std::string path;
  bool must_be_new = false;
  PathPlace target;          // what the path named at the create,
  uint64_t seen_changes = 0;  // while the volume's changes count stays at this
  std::vector<uint32_t> chain;
  int failure = 0;           // of a write that failed or came up short: the close discards and returns it
  bool time_set = false;     // the time was set through the handle: it is the file's time
  // The last cluster reached in the file's chain, while the FAT is unchanged.
  uint32_t memo_index = 0;
  uint32_t memo_cluster = 0;
  uint64_t memo_generation = 0;
};

enum class CallKind { kRead, kWrite };

struct Volume::State {
  std::shared_ptr<ImageHost> image;
  int disk = 1;                   // of the file (D88 files hold several)
  std::shared_ptr<DiskMap> map;   // where the disk's bytes lie in the file
  std::unique_ptr<DiskIo> io;
  bool lost = false;              // the file no longer holds this disk (another program changed it)
  FatLayout layout;
  uint64_t offset = 0;  // of the volume in its disk
  std::unique_ptr<VolumeSectors> sectors;
  std::unique_ptr<FatTable> table;
  DirIndexes indexes;
  std::array<OpenFile, kMaxOpenFiles> files;
  uint64_t generation = 1;  // moves on whenever the FAT may differ from what the open files remember
  uint64_t changes = 0;     // moves on with every call that changed the volume (or may have)
  uint64_t lock_epoch = 0;  // of the image's lock when this volume last looked

  Fat fat() { return Fat{layout, *sectors, *table, &indexes}; }

  // Starts a call: the lock taken again after a suspension (and what a
  // killed program left put back), the broken and write-protected cases.
  int begin(CallKind kind);
  // Fails a call as not ready, keeping why.
  int not_ready(OpenError why, std::string message);
  OpenError trouble = OpenError::kNone;  // why the last call was not ready
  std::string trouble_message;
  // Ends a call that changed nothing, or commits (rc 0) or drops (rc not 0)
  // its changes; returns rc or the commit's failure.
  int end(int rc);
  // Drops every cached sector and count (another program may have written
  // the image), and reads the container's map again.
  void forget();
  // Whether the volume may be written: the file, and the container's flag.
  bool writable() const { return image->writable && !map->write_protected; }
  OpenFile* file(int handle);
};

// The DOS date and time now.
void dos_stamp(uint16_t* date, uint16_t* time);
// Whether a DOS date and time name a moment (as 5701h takes them).
bool valid_stamp(uint16_t date, uint16_t time);
// An Entry of a directory entry.
Entry entry_of(const DirEntry& e);

// The calls, one file each.
int make_dir_in(Volume::State& s, std::string_view path);
int remove_dir_in(Volume::State& s, std::string_view path);
int remove_in(Volume::State& s, std::string_view path);
int rename_in(Volume::State& s, std::string_view from, std::string_view to);
int set_attributes_in(Volume::State& s, std::string_view path, int attributes);
int volume_label_in(Volume::State& s, std::string* label);
int set_volume_label_in(Volume::State& s, std::string_view label);

// The short slot of a new entry: its attributes and the time now, the rest zeros.
Slot new_slot(uint8_t attributes);
// The slots of a new entry named `name` in a directory: a short entry
// (from `model`, with the short name) after the long-name slots when the
// name is not a valid 8.3 name, whose alias may be `own` (the entry's old
// short name, when it is renamed in its directory). kPathNotFound when no
// entry can have that name.
int slots_for_name(Fat fat, uint32_t dir, std::string_view name, const Slot& model, const ShortName* own,
                   std::vector<Slot>* slots);

int create_in(Volume::State& s, std::string_view path, int attributes, bool must_be_new, int* handle);
int open_in(Volume::State& s, std::string_view path, int mode, int* handle);
// Whether a name can be given to a new entry (else kPathNotFound).
int check_new_name(std::string_view name);
// Read fault when the chain of a file of `size` bytes from `first` comes
// round on itself.
int check_chain(Volume::State& s, uint32_t first, uint32_t size);
int read_in(Volume::State& s, OpenFile& f, uint8_t* out, uint32_t n, uint32_t* done);
int write_in(Volume::State& s, OpenFile& f, const uint8_t* in, uint32_t n, uint32_t* done);
int close_in(Volume::State& s, OpenFile& f);
// 68h: nothing to flush ahead (see fat_files.cpp).
int commit_in(Volume::State& s, OpenFile& f);
// After a suspension: files whose held clusters another program took fail.
void check_held_clusters(Volume::State& s);

}  // namespace platform::image
