/*
 * Sets up the text model and runs its loop over bytes. decodeByte() needs a model started by
 * init() or reset(), and begins each byte with current_ equal to top_. It tries that context,
 * climbs the suffix links on escapes until found_ names a state, then follows that state's
 * successor or has update() extend the tree. The decode functions narrow the range decoder's
 * interval, and this loop normalises it between them.
 */
#include "decode/ppm_model.h"

#include <algorithm>
#include <cstring>

#include "base/error_state.h"
#include "decode/ppm_tables.h"

namespace vek {

namespace {

constexpr uint32_t kFlagNewModel = 0x20;
constexpr uint32_t kFlagEscape = 0x40;
constexpr uint32_t kMiB = 1u << 20;

}  // namespace

PpmModel::PpmModel() = default;
PpmModel::~PpmModel() = default;

bool PpmModel::init(PpmByteSource& input, uint32_t& escape) {
  const uint32_t flags = input.nextByte();
  const bool newModel = (flags & kFlagNewModel) != 0;
  uint32_t memoryMiB = 0;
  if (newModel) {
    memoryMiB = input.nextByte() + 1u;
  } else if (!memory_.hasBlock()) {
    return false;
  }
  if (flags & kFlagEscape) escape = input.nextByte();
  coder_.start(input);
  if (newModel) {
    // The five low bits give 1 to 32 here: bits of 20 make 21, which becomes 16 + 5 * 3 = 31, and
    // 32 becomes 64, the capacity of the chain in createSuccessors().
    uint32_t order = (flags & 0x1F) + 1;
    // Orders above 16 go in steps of 3, up to 64.
    if (order > 16) order = 16 + (order - 16) * 3;
    if (order == 1) {
      memory_.release();
      order_ = 0;
      current_ = top_ = found_ = 0;
      return false;
    }
    if (!memory_.allocate(memoryMiB * kMiB)) failOutOfMemory();
    startModel(order);
  }
  return current_ != 0;
}

void PpmModel::reset() {
  memory_.release();
  if (!memory_.allocate(kMiB)) failOutOfMemory();
  startModel(2);
}

void PpmModel::startModel(uint32_t order) {
  order_ = order;
  escapeStamp_ = 1;
  // At shift 7 hit() changes nothing, so rootSee_ keeps its period.
  rootSee_.shift = 7;
  restartModel();
}

void PpmModel::restartModel() {
  std::memset(mask_, 0, sizeof mask_);
  memory_.setUp();
  runLengthStart_ = -static_cast<int32_t>(std::min<uint32_t>(order_, 12)) - 1;

  // The root holds every byte once; memory just set up always has room.
  const PpmRef root = memory_.allocContext();
  PpmContext rootContext = memory_.context(root);
  rootContext.setSuffix(0);
  rootContext.setSymbols(256);
  // 256 frequencies of 1, plus 1 as the escape's share.
  rootContext.setSum(257);
  const PpmRef stats = memory_.allocUnits(128);
  rootContext.setStats(stats);
  for (uint32_t symbol = 0; symbol < 256; symbol++) {
    memory_.state(stats + symbol * PpmState::kSize).set(symbol, 1, 0);
  }
  current_ = top_ = root;
  // Both decodeSingle() and an escape in decodeMulti() read the symbol found last, so the first
  // byte needs a state here too.
  found_ = stats;
  orderDrop_ = static_cast<int32_t>(order_);
  runLength_ = runLengthStart_;
  lastHit_ = 0;

  for (uint32_t i = 0; i < 128; i++) {
    for (uint32_t k = 0; k < 8; k++) {
      const uint16_t p = static_cast<uint16_t>(0x4000 - kPpmInitialEscapes[k] / (i + 2));
      // For i = 0 and k = 0 this is 16384 - 15581 / 2 = 8594.
      for (uint32_t m = 0; m < 64; m += 8) singleProbability_[i][k + m] = p;
    }
  }
  for (uint32_t row = 0; row < 25; row++) {
    for (SeeContext& see : see_[row]) see = {static_cast<uint16_t>((5 * row + 10) * 8), 3, 4};
  }
}

void PpmModel::clearMask() {
  escapeStamp_ = 1;
  std::memset(mask_, 0, sizeof mask_);
}

int PpmModel::decodeByte(PpmByteSource& input) {
  if (!memory_.hasBlock() || !memory_.holdsRecord(current_)) return -1;
  PpmContext context = memory_.context(current_);
  if (context.symbols() == 1) {
    if (!memory_.holdsRecord(context.suffix())) return -1;
    decodeSingle(context);
  } else {
    if (!memory_.holdsRecord(context.stats()) || !decodeMulti(context)) return -1;
  }
  while (found_ == 0) {
    coder_.normalise(input);
    // A context with no more symbols than are masked has nothing new to offer and is passed over
    // without reading any code.
    do {
      orderDrop_++;
      current_ = context.suffix();
      if (!memory_.holdsRecord(current_)) return -1;
      context = memory_.context(current_);
    } while (context.symbols() <= maskedCount_);
    if (!memory_.holdsRecord(context.stats()) || !decodeMasked(context)) return -1;
  }

  const PpmState found = memory_.state(found_);
  const int symbol = found.symbol();
  // A successor above the text is a finished context, so at full order the model can move there
  // without learning anything.
  if (orderDrop_ == 0 && found.successor() > memory_.textTop()) {
    current_ = top_ = found.successor();
  } else {
    if (!update()) {
      // Out of memory: the model starts afresh, and the mask is cleared
      // once this byte is done.
      restartModel();
      // Stamp 0 triggers the clearing below, as it does when the 8-bit stamp wraps.
      escapeStamp_ = 0;
    }
    if (escapeStamp_ == 0) clearMask();
  }
  coder_.normalise(input);
  return symbol;
}

}  // namespace vek
