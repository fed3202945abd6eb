#include "command_line.h"

#include <cstdlib>

#include "pack_error.h"
#include "password_text.h"
#include "sign_command_line.h"

namespace vek::pack {

const char kUsageText[] =
    "usage: vekpack create [options] ARCHIVE PATH...\n"
    "       vekpack sign [--timestamp URL] CERT KEY PROGRAM\n"
    "\n"
    "Folders are stored with their contents, named relative to the folder\n"
    "given; files under their own name.\n"
    "\n"
    "  -m, --method N          0 stores, 1 (fastest) to 5 (smallest) compress (default 3)\n"
    "      --format 4|5        archive format (default 5); 4 writes the older block\n"
    "                          format, entries stored unless -m 1-5 compresses them\n"
    "                          with the older method\n"
    "      --solid             one solid stream across the files (compressed files only)\n"
    "      --dict SIZE         dictionary size, 128K to 1G (4M with --format 4), a power\n"
    "                          of two (default 4M, with -m 5 32M)\n"
    "      --filter KIND       before compressing files: auto (the default: E8E9 for x86\n"
    "                          programs; with --format 4 also Itanium, audio and RGB or\n"
    "                          delta for IA-64 programs, PCM sound and bitmaps), none, e8,\n"
    "                          e8e9, delta:N (N channels, 1-32); arm (--format 5 only);\n"
    "                          itanium, audio:N (N channels, 1-32), rgb:W (W pixels of\n"
    "                          3 bytes to a row, 1-8192) (--format 4 only)\n"
    "      --ppmd              with --format 4: every compressed file in PPMd blocks\n"
    "                          (context modelling; by default text files only)\n"
    "      --no-ppmd           with --format 4: no PPMd blocks, LZ only\n"
    "      --hash crc32|blake2sp  checksum of each entry (default crc32)\n"
    "      --times m|mc|mca    which times to store: modification, creation, access (default m)\n"
    "      --host windows|unix attributes as Windows attributes (default) or Unix modes\n"
    "      --comment FILE      archive comment from a UTF-8 text file\n"
    "      --sfx MODULE        write MODULE first: the result is a self-extracting program\n"
    "      --strip-signature   with --sfx: drop the signature of a signed MODULE (else refused)\n"
    "      --locale FILE       with --sfx: translation block from a UTF-8 text file\n"
    "      --exclude PATTERN   leave out matching paths (* and ?; repeatable)\n"
    "      --dedup             store identical files once, later ones as copies\n"
    "      --owner             store user and group of each entry\n"
    "      --add-stream ENTRY:NAME=SRC  attach SRC as stream NAME of ENTRY\n"
    "      --add-acl ENTRY=SRC attach SRC as the security descriptor of ENTRY\n"
    "      --add-link ENTRY=KIND:TARGET  store a link ENTRY to TARGET after the tree's\n"
    "                          items; KIND is unix, windows, windows-dir or junction\n"
    "      --file-version ENTRY=N  give ENTRY the file version number N\n"
    "      --unix-times        store times as 32-bit Unix seconds (needs m in --times)\n"
    "      --password PW       encrypt the data of files, streams and descriptors with AES-256\n"
    "                          (AES-128 with --format 4); '-' asks twice on the terminal\n"
    "                          (at most 127 UTF-16 units)\n"
    "      --encrypt-headers   with --password: encrypt every header and the comment too\n"
    "      --kdf N             key derivation runs 2^N rounds, 0 to 24 (default 15; not with\n"
    "                          --format 4)\n"
    "      --volume-size SIZE  cut the archive into volumes of at most SIZE bytes (K, M, G:\n"
    "                          binary units; at least 1K): NAME.part1.vek, NAME.part2.vek ...,\n"
    "                          with --sfx the first NAME.part1.exe; a module does not count\n"
    "      --old-names         with --format 4 and --volume-size: NAME.vek (or NAME.exe),\n"
    "                          NAME.v00, NAME.v01 ...\n"
    "  -q, --quiet             no progress line\n"
    "\n"
    "sign: signs the finished PROGRAM in place with osslsigncode (Authenticode;\n"
    "CERT and KEY as osslsigncode -certs and -key take them; --timestamp URL adds\n"
    "an RFC 3161 time stamp). Sign last: any later change breaks the signature.\n";

namespace {

constexpr uint64_t kLevel5Dictionary = 32u << 20;

// Being noreturn, it can stand as the last statement of parsers such as parseHash, which have no
// value to return at that point.
[[noreturn]] void fail(const std::string& reason) { throw UsageError(reason); }

// Digits only, so a sign or a space is refused before strtoull, which would accept both. At most
// 18 digits, leading zeros included, stay below 2^64, so the conversion cannot overflow.
uint64_t parseUnsigned(const std::string& text, const std::string& option) {
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos || text.size() > 18) {
    fail(option + " needs a number, not '" + text + "'");
  }
  return std::strtoull(text.c_str(), nullptr, 10);
}

uint32_t parseMethod(const std::string& text) {
  const uint64_t method = parseUnsigned(text, "--method");
  // The range is checked on the 64-bit value, before narrowing; otherwise 4294967297 would come
  // out as method 1.
  if (method > 5) fail("unknown method " + text + " (0 stores, 1-5 compress)");
  return static_cast<uint32_t>(method);
}

FilterOption parseFilter(const std::string& text) {
  static const struct {
    const char* name;
    FilterMode mode;
  } kNamed[] = {{"auto", FilterMode::Auto}, {"none", FilterMode::None}, {"e8", FilterMode::E8},
                {"e8e9", FilterMode::E8E9}, {"arm", FilterMode::Arm}, {"itanium", FilterMode::Itanium}};
  for (const auto& named : kNamed) {
    if (text == named.name) return {named.mode, 0, 0};
  }
  static const struct {
    const char* prefix;
    FilterMode mode;
    uint64_t most;
    const char* unit;
  } kCounted[] = {{"delta:", FilterMode::Delta, 32, "channels"},
                  {"audio:", FilterMode::Audio, 32, "channels"},
                  {"rgb:", FilterMode::Rgb, 8192, "pixels"}};
  for (const auto& counted : kCounted) {
    const std::string prefix = counted.prefix;
    if (text.compare(0, prefix.size(), prefix) != 0) continue;
    const uint64_t count = parseUnsigned(text.substr(prefix.size()), "--filter " + prefix);
    if (count < 1 || count > counted.most) {
      fail("--filter " + prefix + "N takes 1 to " + std::to_string(counted.most) + " " + counted.unit + ", not '" +
           text + "'");
    }
    const auto value = static_cast<unsigned>(count);
    return counted.mode == FilterMode::Rgb ? FilterOption{counted.mode, 0, value} : FilterOption{counted.mode, value, 0};
  }
  fail("--filter takes auto, none, e8, e8e9, arm, itanium, delta:N, audio:N or rgb:W, not '" + text + "'");
}

// A number with an optional binary unit K, M or G.
uint64_t parseSize(const std::string& text, const std::string& option) {
  uint64_t unit = 1;
  std::string digits = text;
  if (!digits.empty()) {
    switch (digits.back()) {
      case 'k': case 'K': unit = 1u << 10; break;
      case 'm': case 'M': unit = 1u << 20; break;
      case 'g': case 'G': unit = 1u << 30; break;
      default: break;
    }
    if (unit != 1) digits.pop_back();
  }
  return parseUnsigned(digits, option) * unit;
}

uint64_t parseDictionary(const std::string& text) {
  const uint64_t size = parseSize(text, "--dict");
  if (size < (128u << 10) || size > (1u << 30) || (size & (size - 1)) != 0) {
    fail("--dict must be a power of two from 128K to 1G, not '" + text + "'");
  }
  return size;
}

// Below this a volume could not hold its own headers and an entry's.
constexpr uint64_t kSmallestVolume = 1u << 10;

uint64_t parseVolumeSize(const std::string& text) {
  const uint64_t size = parseSize(text, "--volume-size");
  if (size < kSmallestVolume) fail("--volume-size must be at least 1K, not '" + text + "'");
  return size;
}

ChecksumKind parseHash(const std::string& text) {
  if (text == "crc32") return ChecksumKind::Crc32;
  if (text == "blake2sp") return ChecksumKind::Blake2sp;
  fail("--hash takes crc32 or blake2sp, not '" + text + "'");
}

// The letters may come in any order: "cm" and "mc" both select creation and modification.
void parseTimes(const std::string& text, PackOptions& options) {
  // All three are cleared first, so the option replaces the default selection instead of adding to
  // it, and a flag found set in the loop means a repeated letter.
  options.storeModified = options.storeCreated = options.storeAccessed = false;
  for (char c : text) {
    bool* flag = c == 'm' ? &options.storeModified
                 : c == 'c' ? &options.storeCreated
                 : c == 'a' ? &options.storeAccessed
                            : nullptr;
    // The null test has to come first, since an unknown letter leaves no flag to read.
    if (flag == nullptr || *flag) fail("--times takes the letters m, c and a once each, not '" + text + "'");
    *flag = true;
  }
  if (text.empty()) fail("--times needs at least one of m, c and a");
}

uint32_t parseFormat(const std::string& text) {
  if (text == "4" || text == "5") return static_cast<uint32_t>(text[0] - '0');
  fail("--format takes 4 or 5, not '" + text + "'");
}

bool olderFormatFilter(FilterMode mode) {
  return mode == FilterMode::Itanium || mode == FilterMode::Audio || mode == FilterMode::Rgb;
}

// The older format has CRC32 checksums, a dictionary of at most 4 MiB, the
// older method's filters and no place for what the newer format's extra
// records hold.
void checkFormat4(PackOptions& options, bool methodGiven, bool kdfGiven) {
  // Stored unless asked: archives of this format were stored before it
  // could be compressed.
  if (!methodGiven) options.method = 0;
  if (options.dictionarySize > (4u << 20)) fail("--format 4 has a dictionary of at most 4M");
  if (options.filter.mode == FilterMode::Arm) fail("--filter arm needs --format 5");
  if (options.checksum != ChecksumKind::Crc32) fail("--format 4 has CRC32 checksums only; --hash blake2sp needs --format 5");
  const struct {
    bool used;
    const char* option;
  } kNewerOnly[] = {{options.dedup, "--dedup"},
                    {options.owner, "--owner"},
                    {options.unixTimes, "--unix-times"},
                    {!options.streams.empty(), "--add-stream"},
                    {!options.acls.empty(), "--add-acl"},
                    {!options.links.empty(), "--add-link"},
                    {!options.versions.empty(), "--file-version"}};
  for (const auto& check : kNewerOnly) {
    if (check.used) fail(std::string(check.option) + " needs --format 5");
  }
  // Its key derivation has a fixed number of rounds.
  if (kdfGiven) fail("--kdf needs --format 5: the older format's key derivation has no round count to choose");
}

HostOs parseHost(const std::string& text) {
  if (text == "windows") return HostWindows;
  if (text == "unix") return HostUnix;
  fail("--host takes windows or unix, not '" + text + "'");
}

// ENTRY:NAME=SRC. The source is everything after the first `=`, so it may
// be any path; the stream name is what follows the last `:` before it.
StreamRequest parseStream(const std::string& text) {
  // With "a.txt:note=C:/x=1" the entry is "a.txt", the stream "note" and the source "C:/x=1". The
  // backward search for the colon starts at the equals sign, so colons in the source do not count.
  const size_t equals = text.find('=');
  const size_t colon = equals == std::string::npos ? std::string::npos : text.rfind(':', equals);
  // Refuses a missing separator as well as an empty entry, name or source. Without an equals sign,
  // colon is npos too, so the first test settles it.
  if (colon == std::string::npos || colon == 0 || colon + 1 == equals || equals + 1 == text.size()) {
    fail("--add-stream takes ENTRY:NAME=SRC, not '" + text + "'");
  }
  return {text.substr(0, colon), text.substr(colon + 1, equals - colon - 1), text.substr(equals + 1)};
}

// Splits at the last equals sign, unlike parseAcl, because a number cannot contain one but an
// entry name can: "a=b=3" gives entry "a=b" version 3. An empty number is left to parseUnsigned.
VersionRequest parseVersion(const std::string& text) {
  const size_t equals = text.rfind('=');
  if (equals == std::string::npos || equals == 0) fail("--file-version takes ENTRY=N, not '" + text + "'");
  const uint64_t number = parseUnsigned(text.substr(equals + 1), "--file-version");
  if (number == 0) fail("--file-version needs a number above 0");
  return {text.substr(0, equals), number};
}

uint32_t parseKdfCount(const std::string& text) {
  const uint64_t count = parseUnsigned(text, "--kdf");
  if (count > kMaxKdfCount) fail("--kdf takes 0 to " + std::to_string(kMaxKdfCount) + ", not " + text);
  return static_cast<uint32_t>(count);
}

void parsePassword(const std::string& text, PackOptions& options) {
  if (text == "-") {
    options.askPassword = true;
    options.password.clear();
    return;
  }
  checkPassword(text);
  options.askPassword = false;
  options.password = text;
}

// Splits at the first equals sign, so the source may contain more of them: "a=b=c" attaches "b=c"
// to entry "a".
AclRequest parseAcl(const std::string& text) {
  const size_t equals = text.find('=');
  if (equals == std::string::npos || equals == 0 || equals + 1 == text.size()) {
    fail("--add-acl takes ENTRY=SRC, not '" + text + "'");
  }
  return {text.substr(0, equals), text.substr(equals + 1)};
}

// ENTRY=KIND:TARGET; the target is everything after the first `:` that
// follows the `=`, so it may hold `:` and `=` itself.
LinkRequest parseLink(const std::string& text) {
  const size_t equals = text.find('=');
  const size_t colon = equals == std::string::npos ? std::string::npos : text.find(':', equals);
  if (equals == 0 || colon == std::string::npos || colon + 1 == text.size()) {
    fail("--add-link takes ENTRY=KIND:TARGET, not '" + text + "'");
  }
  const std::string kind = text.substr(equals + 1, colon - equals - 1);
  LinkRequest link{text.substr(0, equals), RedirNone, text.substr(colon + 1), false};
  if (kind == "unix") {
    link.type = RedirUnixSymlink;
  } else if (kind == "windows" || kind == "windows-dir") {
    link.type = RedirWindowsSymlink;
    link.toFolder = kind == "windows-dir";
  } else if (kind == "junction") {
    link.type = RedirJunction;
    link.toFolder = true;
  } else {
    fail("--add-link: the kind is unix, windows, windows-dir or junction, not '" + kind + "'");
  }
  return link;
}

bool applyFlag(const std::string& name, PackOptions& options) {
  if (name == "solid") options.solid = true;
  else if (name == "quiet") options.quiet = true;
  else if (name == "dedup") options.dedup = true;
  else if (name == "owner") options.owner = true;
  else if (name == "unix-times") options.unixTimes = true;
  else if (name == "encrypt-headers") options.encryptHeaders = true;
  else if (name == "old-names") options.oldNames = true;
  else if (name == "strip-signature") options.stripSignature = true;
  else if (name == "ppmd") options.ppm = PpmMode::Always;
  else if (name == "no-ppmd") options.ppm = PpmMode::Never;
  else return false;
  return true;
}

bool applyValued(const std::string& name, const std::string& value, PackOptions& options) {
  if (name == "method") options.method = parseMethod(value);
  else if (name == "dict") options.dictionarySize = parseDictionary(value);
  else if (name == "filter") options.filter = parseFilter(value);
  else if (name == "hash") options.checksum = parseHash(value);
  else if (name == "times") parseTimes(value, options);
  else if (name == "host") options.host = parseHost(value);
  else if (name == "format") options.format = parseFormat(value);
  else if (name == "comment") options.commentFile = value;
  else if (name == "sfx") options.sfxModule = value;
  else if (name == "locale") options.localeFile = value;
  else if (name == "exclude") options.excludes.push_back(value);
  else if (name == "add-stream") options.streams.push_back(parseStream(value));
  else if (name == "add-acl") options.acls.push_back(parseAcl(value));
  else if (name == "add-link") options.links.push_back(parseLink(value));
  else if (name == "file-version") options.versions.push_back(parseVersion(value));
  else if (name == "password") parsePassword(value, options);
  else if (name == "kdf") options.kdfCount = parseKdfCount(value);
  else if (name == "volume-size") options.volumeSize = parseVolumeSize(value);
  else return false;
  return true;
}

bool takesValue(const std::string& name) {
  static const char* const kValued[] = {"method", "dict", "filter", "hash", "times", "host", "comment",
                                        "sfx", "locale", "exclude", "add-stream", "add-acl", "add-link", "file-version",
                                        "format", "password", "kdf", "volume-size"};
  for (const char* valued : kValued) {
    if (name == valued) return true;
  }
  return false;
}

PackOptions parseCreate(const std::vector<std::string>& arguments) {
  PackOptions options;
  std::vector<std::string> positional;
  bool optionsEnded = false;
  bool methodGiven = false;
  bool kdfGiven = false;
  bool dictionaryGiven = false;
  for (size_t i = 1; i < arguments.size(); i++) {
    const std::string& argument = arguments[i];
    if (optionsEnded || argument.size() < 2 || argument[0] != '-') {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      optionsEnded = true;
      continue;
    }
    std::string name;
    std::string value;
    bool valueGiven = false;
    if (argument[1] == '-') {
      name = argument.substr(2);
      const size_t equals = name.find('=');
      if (equals != std::string::npos) {
        value = name.substr(equals + 1);
        name.resize(equals);
        valueGiven = true;
      }
    } else if (argument[1] == 'm') {
      name = "method";
      value = argument.substr(2);
      valueGiven = argument.size() > 2;
    } else if (argument == "-q") {
      name = "quiet";
    } else {
      fail("unknown option '" + argument + "'");
    }
    if (!takesValue(name)) {
      if (!applyFlag(name, options)) fail("unknown option '" + argument + "'");
      if (valueGiven) fail("option --" + name + " takes no value");
      continue;
    }
    if (!valueGiven) {
      if (i + 1 == arguments.size()) fail("option '" + argument + "' needs a value");
      value = arguments[++i];
    }
    if (!applyValued(name, value, options)) fail("unknown option '" + argument + "'");
    methodGiven = methodGiven || name == "method";
    kdfGiven = kdfGiven || name == "kdf";
    dictionaryGiven = dictionaryGiven || name == "dict";
  }
  if (positional.size() < 2) fail("create needs an archive name and at least one path");
  options.archive = positional[0];
  options.inputs.assign(positional.begin() + 1, positional.end());
  if (!options.localeFile.empty() && options.sfxModule.empty()) fail("--locale needs --sfx");
  if (options.stripSignature && options.sfxModule.empty()) fail("--strip-signature needs --sfx");
  // Readers pass over a time record that holds one Unix time alone; the
  // modification time goes into the header and keeps the record larger.
  if (options.unixTimes && !options.storeModified) fail("--unix-times needs m in --times");
  if (options.encryptHeaders && options.password.empty() && !options.askPassword) {
    fail("--encrypt-headers needs --password");
  }
  if (options.format == 4) {
    checkFormat4(options, methodGiven, kdfGiven);
  } else if (olderFormatFilter(options.filter.mode)) {
    fail("--filter itanium, audio:N and rgb:W need --format 4");
  } else if (options.ppm != PpmMode::Auto) {
    fail("--ppmd and --no-ppmd need --format 4: the current method has no PPMd blocks");
  }
  // The smallest output wants matches from further back; a file still gets
  // only the window that holds it.
  if (options.format != 4 && options.method == 5 && !dictionaryGiven) options.dictionarySize = kLevel5Dictionary;
  // The current format always numbers its volumes.
  if (options.oldNames && (options.format != 4 || options.volumeSize == 0)) {
    fail("--old-names needs --format 4 and --volume-size");
  }
  return options;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& arguments) {
  Command command;
  if (arguments.empty()) fail("no command given");
  if (arguments[0] == "help" || arguments[0] == "--help" || arguments[0] == "-h") {
    command.kind = CommandKind::Help;
    return command;
  }
  if (arguments[0] == "sign") {
    command.kind = CommandKind::Sign;
    command.sign = parseSignCommand(arguments);
    return command;
  }
  if (arguments[0] != "create") fail("unknown command '" + arguments[0] + "'");
  command.kind = CommandKind::Create;
  command.options = parseCreate(arguments);
  return command;
}

}  // namespace vek::pack
