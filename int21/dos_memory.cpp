// The conventional memory of a 640 KB machine, as far as the programs look
// at it: the list of lists (52h) with the first memory-control block, the
// chain of blocks, the program segment prefix (62h) with the environment
// segment at offset 2Ch, and the environment block built from the process
// environment (CP932; at most 32 KB, as DOS allows).
//
// The chain: the command processor's block and its environment, the
// program's environment, the program's own block (167,824 bytes), and the
// free block above it up to A000h, which is the last block.
#include <cstring>
#include <string>

#include "cp932/cp932.h"
#include "int21/dos.h"
#include "int21/dos_machine.h"

extern char** environ;

namespace platform::dos {

namespace {

constexpr uint32_t kMemoryBytes = 0xA0000;  // 640 KB
constexpr uint16_t kTopSegment = 0xA000;
constexpr uint16_t kListOfListsSegment = 0x0070;
constexpr uint16_t kListOfListsOffset = 0x0026;
constexpr uint16_t kFirstBlock = 0x0A00;
constexpr uint16_t kShellParagraphs = 0x00C0;
constexpr uint16_t kShellEnvironmentParagraphs = 0x0020;
constexpr uint16_t kProgramParagraphs = 10489;
constexpr size_t kMaxEnvironment = 32768;

uint8_t g_memory[kMemoryBytes];
bool g_built = false;
uint16_t g_psp = 0;

void poke16(uint32_t address, uint16_t value) {
  g_memory[address] = static_cast<uint8_t>(value);
  g_memory[address + 1] = static_cast<uint8_t>(value >> 8);
}

// Writes a memory-control block at `segment`; returns the segment after its memory.
uint16_t put_block(uint16_t segment, char signature, uint16_t owner, uint16_t paragraphs) {
  uint32_t at = static_cast<uint32_t>(segment) << 4;
  g_memory[at] = static_cast<uint8_t>(signature);
  poke16(at + 1, owner);
  poke16(at + 3, paragraphs);
  return static_cast<uint16_t>(segment + 1 + paragraphs);
}

// "NAME=value\0...\0\0", then the word 1 and the program's path (left
// empty: the programs take their path from their arguments).
std::string environment_block(const char* const* environment) {
  std::string block;
  const std::string tail("\x01\x00\x00", 3);
  for (const char* const* e = environment; e && *e; ++e) {
    std::string entry;
    utf8_to_cp932(*e, std::strlen(*e), entry, '?');
    if (block.size() + entry.size() + 2 + tail.size() > kMaxEnvironment) continue;
    block += entry;
    block += '\0';
  }
  if (block.empty()) block += '\0';
  block += '\0';
  return block + tail;
}

void build(const char* const* environment) {
  std::memset(g_memory, 0, sizeof g_memory);
  poke16((kListOfListsSegment << 4) + kListOfListsOffset - 2, kFirstBlock);
  std::string env = environment_block(environment);
  uint16_t env_paragraphs = static_cast<uint16_t>((env.size() + 15) / 16);
  uint16_t s = put_block(kFirstBlock, 'M', kFirstBlock + 1, kShellParagraphs);
  s = put_block(s, 'M', kFirstBlock + 1, kShellEnvironmentParagraphs);
  uint16_t env_segment = static_cast<uint16_t>(s + 1);
  uint16_t psp = static_cast<uint16_t>(env_segment + env_paragraphs + 1);
  s = put_block(s, 'M', psp, env_paragraphs);
  std::memcpy(g_memory + (static_cast<uint32_t>(env_segment) << 4), env.data(), env.size());
  s = put_block(s, 'M', psp, kProgramParagraphs);
  put_block(s, 'Z', 0, static_cast<uint16_t>(kTopSegment - s - 1));
  uint32_t p = static_cast<uint32_t>(psp) << 4;
  g_memory[p] = 0xCD;  // INT 20h
  g_memory[p + 1] = 0x20;
  poke16(p + 2, kTopSegment);
  poke16(p + 0x2C, env_segment);
  g_psp = psp;
  g_built = true;
}

void ensure_built() {
  if (!g_built) build(environ);
}

}  // namespace

void list_of_lists(uint16_t* segment, uint16_t* offset) {
  ensure_built();
  *segment = kListOfListsSegment;
  *offset = kListOfListsOffset;
}

uint16_t psp_segment() {
  ensure_built();
  return g_psp;
}

void far_copy(uint16_t segment, uint16_t offset, void* destination, size_t n) {
  ensure_built();
  uint8_t* out = static_cast<uint8_t*>(destination);
  for (size_t i = 0; i < n; ++i) {
    uint32_t at = (static_cast<uint32_t>(segment) << 4) + static_cast<uint16_t>(offset + i);
    out[i] = at < kMemoryBytes ? g_memory[at] : 0;
  }
}

}  // namespace platform::dos

namespace platform {

void reset_dos_memory(const char* const* environment) { dos::build(environment ? environment : environ); }

}  // namespace platform
