#include "compress/ppm_context_model.h"

namespace vek::pack {

namespace {

constexpr uint32_t kStateSize = PpmRecords::kStateSize;

}  // namespace

uint32_t PpmContextModel::stateOf(uint32_t context, uint8_t symbol) const {
  if (at_.symbolCount(context) == 1) return PpmRecords::singleState(context);
  uint32_t state = at_.states(context);
  while (at_.symbol(state) != symbol) state += kStateSize;
  return state;
}

// Memory has run out: the model starts over, and the mask goes with the
// byte just coded.
void PpmContextModel::restartAfterOverflow() {
  restart();
  escapeStamp_ = 0;
}

// Learns the byte of the found state: in the suffix of the context it was
// coded in, in every longer context that escaped (which gain it as a new
// symbol), and in the successor contexts that the next byte starts from.
void PpmContextModel::update() {
  const PpmState found = at_.state(foundState_);
  uint32_t suffixState = 0;
  const uint32_t suffix = at_.suffix(minContext_);
  if (found.freq < kPpmMaxFrequency / 4 && suffix != 0) {
    if (at_.symbolCount(suffix) != 1) {
      suffixState = at_.states(suffix);
      if (at_.symbol(suffixState) != found.symbol) {
        do suffixState += kStateSize;
        while (at_.symbol(suffixState) != found.symbol);
        if (at_.freq(suffixState) >= at_.freq(suffixState - kStateSize)) {
          at_.swapStates(suffixState, suffixState - kStateSize);
          suffixState -= kStateSize;
        }
      }
      if (at_.freq(suffixState) < kPpmMaxFrequency - 9) {
        at_.setFreq(suffixState, at_.freq(suffixState) + 2);
        at_.setSum(suffix, at_.sum(suffix) + 2);
      }
    } else {
      suffixState = PpmRecords::singleState(suffix);
      if (at_.freq(suffixState) < 32) at_.setFreq(suffixState, at_.freq(suffixState) + 1);
    }
  }

  if (orderDrop_ == 0) {
    const uint32_t next = createSuccessors(true, suffixState);
    at_.setSuccessor(foundState_, next);
    if (next == 0) return restartAfterOverflow();
    minContext_ = maxContext_ = next;
    return;
  }

  memory_.appendText(found.symbol);
  uint32_t newSuccessor = memory_.textTop();
  if (memory_.textFull()) return restartAfterOverflow();
  uint32_t next = found.successor;
  if (next != 0) {
    if (next <= memory_.textTop()) {
      next = createSuccessors(false, suffixState);
      if (next == 0) return restartAfterOverflow();
    }
    if (--orderDrop_ == 0) {
      newSuccessor = next;
      if (maxContext_ != minContext_) memory_.retractText();
    }
  } else {
    at_.setSuccessor(foundState_, newSuccessor);
    next = minContext_;
  }

  // The contexts that escaped; whenever this loop runs, the context the
  // byte was found in had several symbols.
  const unsigned count = at_.symbolCount(minContext_);
  const uint32_t othersFreq = at_.sum(minContext_) - count - (found.freq - 1u);
  for (uint32_t context = maxContext_; context != minContext_; context = at_.suffix(context)) {
    const unsigned symbols = at_.symbolCount(context);
    if (symbols != 1) {
      if ((symbols & 1) == 0) {
        const uint32_t states = memory_.expandUnits(at_.states(context), symbols / 2);
        if (states == 0) return restartAfterOverflow();
        at_.setStates(context, states);
      }
      const unsigned sum = at_.sum(context);
      at_.setSum(context, sum + (2 * symbols < count) + 2 * ((4 * symbols <= count) & (sum <= 8 * symbols)));
    } else {
      const uint32_t states = memory_.allocUnits(1);
      if (states == 0) return restartAfterOverflow();
      PpmState only = at_.state(PpmRecords::singleState(context));
      only.freq = static_cast<uint8_t>(only.freq < kPpmMaxFrequency / 4 - 1 ? only.freq * 2 : kPpmMaxFrequency - 4);
      at_.setState(states, only);
      at_.setStates(context, states);
      at_.setSum(context, only.freq + initialEscape_ + (count > 3));
    }
    const unsigned sum = at_.sum(context);
    const uint32_t weight = 2u * found.freq * (sum + 6);
    const uint32_t scale = othersFreq + sum;
    unsigned freq;
    if (weight < 6 * scale) {
      freq = 1 + (weight > scale) + (weight >= 4 * scale);
      at_.setSum(context, sum + 3);
    } else {
      freq = 4 + (weight >= 9 * scale) + (weight >= 12 * scale) + (weight >= 15 * scale);
      at_.setSum(context, sum + freq);
    }
    at_.setState(at_.states(context) + symbols * kStateSize,
                 {found.symbol, static_cast<uint8_t>(freq), newSuccessor});
    at_.setSymbolCount(context, symbols + 1);
  }
  maxContext_ = minContext_ = next;
}

// Gives the found state (unless skipped) and the states of its symbol in
// the suffixes that still point into the text a context of their own, as
// far down as the first one that already has one. `suffixState`, when set,
// is the symbol's state in the first suffix. 0 when memory ran out.
uint32_t PpmContextModel::createSuccessors(bool skipFound, uint32_t suffixState) {
  const uint32_t up = at_.successor(foundState_);
  const uint8_t symbol = at_.symbol(foundState_);
  uint32_t pending[kPpmMaxOrder + 1];
  unsigned pendingCount = 0;
  uint32_t context = minContext_;
  bool walk = true;
  if (!skipFound) {
    pending[pendingCount++] = foundState_;
    walk = at_.suffix(context) != 0;
  }
  while (walk) {
    context = at_.suffix(context);
    const uint32_t state = suffixState != 0 ? suffixState : stateOf(context, symbol);
    suffixState = 0;
    if (at_.successor(state) != up) {
      context = at_.successor(state);
      break;
    }
    pending[pendingCount++] = state;
    walk = at_.suffix(context) != 0;
  }
  if (pendingCount == 0) return context;

  // The symbol that followed in the text, and its frequency guessed from
  // the context the new ones hang from.
  PpmState next = {at_.textByte(up), 0, up + 1};
  if (at_.symbolCount(context) != 1) {
    if (context <= memory_.textTop()) return 0;
    const unsigned seen = at_.freq(stateOf(context, next.symbol)) - 1;
    const unsigned others = at_.sum(context) - at_.symbolCount(context) - seen;
    next.freq = static_cast<uint8_t>(1 + (2 * seen <= others ? (5 * seen > others)
                                                              : (2 * seen + 3 * others - 1) / (2 * others)));
  } else {
    next.freq = static_cast<uint8_t>(at_.freq(PpmRecords::singleState(context)));
  }
  while (pendingCount > 0) {
    const uint32_t child = memory_.allocContext();
    if (child == 0) return 0;
    at_.setSymbolCount(child, 1);
    at_.setState(PpmRecords::singleState(child), next);
    at_.setSuffix(child, context);
    at_.setSuccessor(pending[--pendingCount], child);
    context = child;
  }
  return context;
}

}  // namespace vek::pack
