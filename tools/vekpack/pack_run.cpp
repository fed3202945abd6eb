#include "pack_run.h"

#include <algorithm>
#include <memory>
#include <cstdio>
#include <new>
#include <optional>
#include <set>

#include "archive_cipher.h"
#include "archive_writer.h"
#include "base/utf8.h"
#include "block_cipher.h"
#include "block_writer4.h"
#include "crypt/wipe_memory.h"
#include "command_line.h"
#include "input_file.h"
#include "link_plan.h"
#include "pack_error.h"
#include "packing_time.h"
#include "password_text.h"
#include "pending_archive.h"
#include "sfx_layout.h"
#include "stored_text.h"
#include "terminal.h"
#include "translation_block.h"
#include "tree_scan.h"
#include "volume_set.h"

namespace vek::pack {

namespace {

// A translation file far beyond what the module reads is a mistake.
constexpr uint64_t kMaxTranslationFile = 4u << 20;

std::string readComment(const std::string& path) {
  std::string text = readWholeFile(path, kMaxServiceDataInMemory, "the comment");
  // A leading UTF-8 byte order mark is dropped and does not become part of the comment.
  if (text.compare(0, 3, "\xEF\xBB\xBF") == 0) text.erase(0, 3);
  // utf8Decode gets no length and so cannot tell a NUL inside the text from its end; the separate
  // search rejects those.
  if (!utf8Decode(text.c_str(), nullptr, 0) || text.find('\0') != std::string::npos) {
    throw PackError("the comment '" + path + "' is not UTF-8 text");
  }
  return text;
}

// The old archive of the same name, if any: it must not archive itself.
std::optional<NodeInfo> existingOutput(const std::string& archive) {
  if (isFolder(archive)) throw PackError("'" + archive + "' is a folder");
  // A PackError here, whatever its cause, counts as no old archive.
  try {
    return readNode(archive, true);
  } catch (const PackError&) {
    return std::nullopt;
  }
}

// Runs before any output exists, so a mistyped entry name costs no packing time. Names must match
// the archived names exactly.
void checkAttachments(const PackOptions& options, const std::vector<PackItem>& items) {
  std::set<std::string> names;
  for (const PackItem& item : items) names.insert(item.name);
  for (const StreamRequest& stream : options.streams) {
    if (names.count(stream.entry) == 0) throw PackError("--add-stream: nothing is stored as '" + stream.entry + "'");
  }
  for (const AclRequest& acl : options.acls) {
    if (names.count(acl.entry) == 0) throw PackError("--add-acl: nothing is stored as '" + acl.entry + "'");
  }
  for (const VersionRequest& version : options.versions) {
    if (names.count(version.entry) == 0) {
      throw PackError("--file-version: nothing is stored as '" + version.entry + "'");
    }
  }
}

// Requested links follow the tree, each under a name of its own.
void appendRequestedLinks(const PackOptions& options, uint64_t time, std::vector<PackItem>& items) {
  std::set<std::string> names;
  for (const PackItem& item : items) names.insert(item.name);
  for (const LinkRequest& link : options.links) {
    if (const char* problem = storedTextProblem(link.entry)) {
      throw PackError("--add-link: the name '" + link.entry + "' " + problem);
    }
    if (!names.insert(link.entry).second) throw PackError("--add-link: '" + link.entry + "' is stored already");
    PackItem item;
    item.name = link.entry;
    item.source = "--add-link " + link.entry;
    item.node.kind = NodeKind::Link;
    item.node.linkType = link.type;
    item.node.linkTarget = link.target;
    item.node.linkToFolder = link.toFolder;
    item.node.windowsAttributes = link.toFolder ? 0x410 : 0x420;  // a reparse point, as the system shows links
    item.node.unixMode = 0120777;
    item.node.times.modified = time;
    items.push_back(std::move(item));
  }
}

// Files stored as links or copies add nothing: of two equal 5 MiB files, with the second planned
// as a copy, 5 MiB remain.
uint64_t storedBytes(const std::vector<PackItem>& items, const std::vector<ItemRedirection>& plan) {
  uint64_t total = 0;
  for (size_t i = 0; i < items.size(); i++) {
    if (items[i].node.kind == NodeKind::File && plan[i].type == RedirNone) total += items[i].node.size;
  }
  return total;
}

// Gives 0 when no file is stored with its data.
uint64_t largestFile(const std::vector<PackItem>& items, const std::vector<ItemRedirection>& plan) {
  uint64_t largest = 0;
  for (size_t i = 0; i < items.size(); i++) {
    if (items[i].node.kind == NodeKind::File && plan[i].type == RedirNone) {
      largest = std::max(largest, items[i].node.size);
    }
  }
  return largest;
}

// Module and translation block in front of the archive.
void writeSfxPrefix(OutputFile& out, const PackOptions& options) {
  const bool translated = !options.localeFile.empty();
  const std::string module = readModule(options.sfxModule, translated, options.stripSignature);
  out.append(module.data(), module.size());
  if (translated) {
    const std::string block =
        makeTranslationBlock(readWholeFile(options.localeFile, kMaxTranslationFile, "the translation file"));
    const std::string padding(translationPadding(out.size()), '\0');
    out.append(padding.data(), padding.size());
    checkTranslationReachable(out.size());
    out.append(block.data(), block.size());
  }
  checkArchiveReachable(out.size());
}

// The archive's key for its format, derived before the inputs are read, so
// that a mistyped password ends the run before any work is done. Neither
// is set without a password.
struct ArchiveKeys {
  std::unique_ptr<ArchiveCipher> current;
  std::unique_ptr<BlockCipher> block;
};

ArchiveKeys archiveKeys(const PackOptions& options) {
  ArchiveKeys keys;
  std::string password = options.askPassword ? askPassword(readHiddenLine) : options.password;
  if (!password.empty()) {
    if (options.format == 4) {
      keys.block = std::make_unique<BlockCipher>(password);
    } else {
      keys.current = std::make_unique<ArchiveCipher>(password, options.kdfCount);
    }
  }
  wipeMemory(password.data(), password.size());
  return keys;
}

}  // namespace

void createArchive(const PackOptions& options) {
  if (options.owner && !ownerIdsAvailable()) throw PackError("--owner is not available on this system");
  const ArchiveKeys keys = archiveKeys(options);
  const uint64_t time = packingTime();
  const std::optional<NodeInfo> oldArchive = existingOutput(options.archive);
  const std::string comment = options.commentFile.empty() ? "" : readComment(options.commentFile);

  ScanResult scan = scanInputs(options.inputs, options.excludes, oldArchive ? &*oldArchive : nullptr);
  appendRequestedLinks(options, time, scan.items);
  if (options.format == 4) dropUnstorableLinks(scan, options.host);
  for (const std::string& warning : scan.warnings) writeErrorStream("vekpack: " + warning + "\n");
  checkAttachments(options, scan.items);
  const std::vector<ItemRedirection> plan = planRedirections(scan.items, options.dedup);

  std::optional<PendingArchive> pending;
  std::optional<VolumeSet> volumes;
  const VolumeNaming naming = options.oldNames ? VolumeNaming::Extension : VolumeNaming::Numbered;
  if (options.volumeSize != 0) {
    volumes.emplace(options.archive, naming, !options.sfxModule.empty(), options.volumeSize);
  } else {
    pending.emplace(options.archive);
  }
  OutputFile& out = volumes ? volumes->current() : pending->file();
  if (!options.sfxModule.empty()) writeSfxPrefix(out, options);

  PackProgress progress(!options.quiet, scan.items.size(), storedBytes(scan.items, plan));
  if (options.format == 4) {
    writeBlockArchive(out, options, time, progress, keys.block.get(), options.commentFile.empty() ? nullptr : &comment,
                      scan.items, volumes ? &*volumes : nullptr, naming);
    progress.clear();
    if (volumes) {
      volumes->commit();
    } else {
      pending->commit(!options.sfxModule.empty());
    }
    return;
  }
  ArchiveWriter writer(out, options, time, progress, keys.current.get());
  if (volumes) writer.splitIntoVolumes(*volumes);
  writer.setInputSizes(storedBytes(scan.items, plan) + comment.size(),
                       std::max<uint64_t>(largestFile(scan.items, plan), comment.size()));
  writer.begin();
  if (!options.commentFile.empty()) writer.addComment(comment);
  for (size_t i = 0; i < scan.items.size(); i++) {
    const PackItem& item = scan.items[i];
    writer.addItem(item, plan[i]);
    for (const StreamRequest& stream : options.streams) {
      if (stream.entry == item.name) writer.addStream(stream);
    }
    for (const AclRequest& acl : options.acls) {
      if (acl.entry == item.name) writer.addSecurityDescriptor(acl);
    }
  }
  writer.end();
  progress.clear();
  if (volumes) {
    volumes->commit();
  } else {
    pending->commit(!options.sfxModule.empty());
  }
}

int runVekpack(const std::vector<std::string>& arguments) {
  try {
    const Command command = parseCommandLine(arguments);
    if (command.kind == CommandKind::Help) {
      std::fputs(kUsageText, stdout);
      return PackExitSuccess;
    }
    if (command.kind == CommandKind::Sign) {
      signProgram(command.sign);
    } else {
      createArchive(command.options);
    }
    return PackExitSuccess;
  } catch (const UsageError& error) {
    writeErrorStream(std::string("vekpack: ") + error.what() + "\n(vekpack --help lists the options)\n");
    return PackExitUsage;
  } catch (const PackError& error) {
    writeErrorStream(std::string("vekpack: ") + error.what() + "\n");
    return PackExitFailure;
  } catch (const std::bad_alloc&) {
    writeErrorStream("vekpack: out of memory\n");
    return PackExitFailure;
  }
}

}  // namespace vek::pack
