// Everything a program might do on an image drive, whatever each call
// returns: for the hostile-image tests and the image fuzz target, which
// only ask that nothing crashes, hangs or writes where it must not.
#pragma once

#include <string>
#include <vector>

#include "diskimage/image_volume.h"
#include "int21/dos.h"

namespace image_support {

inline void read_through(platform::image::Volume& v, const std::string& path) {
  int f;
  if (v.open_file(path, platform::image::kModeRead, &f) != 0) return;
  char buf[4096];
  uint32_t done;
  for (int i = 0; i < 16 && v.read(f, buf, sizeof buf, &done) == 0 && done > 0; ++i) {
  }
  v.close(f);
}

// Lists every directory (at most 24 of them, 128 entries each) and reads
// every file, then creates, writes in place, cuts, makes, renames and
// deletes, and asks for the free space and the label.
inline void exercise_volume(platform::image::Volume& v) {
  namespace img = platform::image;
  std::vector<std::string> dirs = {""};
  for (size_t d = 0; d < dirs.size(); ++d) {
    img::DirCursor cursor;
    if (v.open_dir(dirs[d], &cursor) != 0) continue;
    img::Entry e;
    for (int n = 0; n < 128 && v.next_entry(&cursor, &e) == 0; ++n) {
      if (e.short_name == "." || e.short_name == "..") continue;
      std::string path = dirs[d].empty() ? e.short_name : dirs[d] + "\\" + e.short_name;
      if (!(e.attributes & platform::dos::kDirectory)) {
        read_through(v, path);
      } else if (dirs.size() < 24 && path.size() < 200) {
        dirs.push_back(path);
      }
    }
  }
  int f;
  uint32_t done;
  std::string bytes(5000, 'n');
  if (v.create("NEW.TXT", 0, false, &f) == 0) {
    v.write(f, bytes.data(), static_cast<uint32_t>(bytes.size()), &done);
    v.close(f);
  }
  if (v.open_file("A.TXT", img::kModeReadWrite, &f) == 0) {
    uint32_t at;
    v.seek(f, 300, img::kSeekStart, &at);
    v.write(f, bytes.data(), 3000, &done);
    v.seek(f, 100, img::kSeekStart, &at);
    v.write(f, nullptr, 0, &done);
    v.close(f);
  }
  v.make_dir("NEWDIR");
  v.make_dir("SUB\\LOOP\\Long Name Here");
  v.rename("A.TXT", "SUB\\Moved Here.txt");
  v.rename("SUB\\B.TXT", "Moved File.txt");
  v.rename("SUB", "NEWDIR\\SUB");
  v.remove("LONGNA~1.TXT");
  v.remove_dir("NEWDIR\\SUB\\LOOP");
  v.remove("NEWDIR\\SUB\\Moved Here.txt");
  uint32_t spc, bps, avail, total;
  v.free_space(&spc, &bps, &avail, &total);
  std::string label;
  v.volume_label(&label);
  v.set_volume_label("EXERCISED");
}

}  // namespace image_support
