// Teaching the model the symbol just decoded: the contexts escaped from
// learn it, and the context that follows it is found or made.
#include <cstring>

#include "decode/ppm_model.h"

namespace vek {

PpmRef PpmModel::findState(PpmContext context, uint32_t symbol) {
  PpmRef ref = context.stats();
  for (uint32_t left = context.symbols(); left > 0; left--, ref += PpmState::kSize) {
    if (memory_.state(ref).symbol() == symbol) return ref;
  }
  return 0;
}

// On entry found_ lies in current_, and the contexts escaped from run from top_ along the suffixes
// to current_. The work goes from the suffix's frequency, to the successor, to adding the symbol
// to each escaped context. A false return can leave the tree half changed, so the caller has to
// restart it.
bool PpmModel::update() {
  const PpmState found = memory_.state(found_);
  const uint32_t symbol = found.symbol();
  const uint32_t freq = found.freq();
  const PpmRef foundSuccessor = found.successor();

  // A rare symbol also gains in the context one order lower.
  PpmRef suffixState = 0;
  const PpmRef suffix = memory_.context(current_).suffix();
  if (freq < kMaxFreq / 4 && suffix != 0) {
    PpmContext lower = memory_.context(suffix);
    if (lower.symbols() != 1) {
      suffixState = findState(lower, symbol);
      // A context's symbols are also in its suffix, so a missing one means the model is broken.
      if (suffixState == 0) return false;
      PpmState state = memory_.state(suffixState);
      // Moving up one place before the gain keeps the array close to sorted; suffixState follows
      // the state because createSuccessors() uses it next.
      if (suffixState != lower.stats() && state.freq() >= state.previous().freq()) {
        swapStates(state, state.previous());
        suffixState -= PpmState::kSize;
        state = state.previous();
      }
      // Raised only below 115, the frequency ends at 116 at most, so no rescale is needed here.
      if (state.freq() < kMaxFreq - 9) {
        state.setFreq(state.freq() + 2);
        lower.setSum(lower.sum() + 2);
      }
    } else {
      suffixState = suffix + PpmContext::kOneState;
      PpmState state = memory_.state(suffixState);
      if (state.freq() < 32) state.setFreq(state.freq() + 1);
    }
  }

  // At full order the successor is still a text position, or decodeByte() would have followed it.
  // It is replaced by a real context, and nothing was escaped from that would need the symbol.
  if (orderDrop_ == 0) {
    const PpmRef made = createSuccessors(true, suffixState);
    memory_.state(found_).setSuccessor(made);
    current_ = top_ = made;
    return made != 0;
  }

  if (!memory_.appendText(static_cast<uint8_t>(symbol))) return false;
  // The text position just after the symbol, where the next byte will go; new states point there
  // until a context is made for them.
  PpmRef candidate = memory_.textTop();
  PpmRef successor = foundSuccessor;
  if (successor != 0) {
    if (successor <= memory_.textTop()) {
      successor = createSuccessors(false, suffixState);
      if (successor == 0) return false;
    }
    // Once the drop reaches 0 the next context is at full order again, and the new states can link
    // to it directly instead of to the text.
    if (--orderDrop_ == 0) {
      candidate = successor;
      if (top_ != current_) memory_.dropText();
    }
  } else {
    memory_.state(found_).setSuccessor(candidate);
    // With no successor known, as for the root's fresh states, decoding goes on from the context
    // where the symbol was found.
    successor = current_;
  }

  // Every context escaped from gets the symbol, with a frequency guessed
  // from how the symbol fared where it was found.
  const PpmContext foundIn = memory_.context(current_);
  const uint32_t symbols = foundIn.symbols();
  // Frequencies 5, 3, 1 with a sum of 12 and the first found give 12 - 3 - 4 = 5. In a
  // single-state context the sum's bytes hold a symbol and frequency, but then nothing was escaped
  // from and the loop does not run.
  const uint32_t othersSum = foundIn.sum() - symbols - (freq - 1);
  for (PpmRef ref = top_; ref != current_; ref = memory_.context(ref).suffix()) {
    if (ref == 0) return false;
    PpmContext context = memory_.context(ref);
    const uint32_t count = context.symbols();
    if (count != 1) {
      // Two states fit in a unit: an even count fills the array.
      if ((count & 1) == 0) {
        const PpmRef grown = memory_.growUnits(context.stats(), count / 2);
        if (grown == 0) return false;
        context.setStats(grown);
      }
      const uint32_t sum = context.sum();
      // Raises the escape share of a context much smaller than the one where the symbol was found:
      // count 2, symbols 10 and sum 12 add 1 + 2, giving 15.
      context.setSum(sum + (2 * count < symbols) + 2 * ((4 * count <= symbols) & (sum <= 8 * count)));
    } else {
      const PpmRef stats = memory_.allocUnits(1);
      if (stats == 0) return false;
      PpmState moved = memory_.state(stats);
      std::memcpy(moved.bytes(), context.oneState().bytes(), PpmState::kSize);
      context.setStats(stats);
      // Doubles frequencies below 30 and sets the others to 120, so 29 becomes 58 and 30 becomes
      // 120, within the limit for arrays.
      moved.setFreq(moved.freq() < kMaxFreq / 4 - 1 ? 2 * moved.freq() : kMaxFreq - 4);
      context.setSum(moved.freq() + initialEscape_ + (symbols > 3));
    }
    // With freq 4, a sum of 12 and othersSum 20, weight is 8 * 18 = 144 and scale 32. As 144 <
    // 192, the new frequency is 1 + 1 + 1 = 3 and the sum 15.
    const uint32_t weight = 2 * freq * (context.sum() + 6);
    const uint32_t scale = othersSum + context.sum();
    uint32_t newFreq;
    if (weight < 6 * scale) {
      newFreq = 1 + (weight > scale) + (weight >= 4 * scale);
      context.setSum(context.sum() + 3);
    } else {
      newFreq = 4 + (weight >= 9 * scale) + (weight >= 12 * scale) + (weight >= 15 * scale);
      context.setSum(context.sum() + newFreq);
    }
    memory_.state(context.stats() + count * PpmState::kSize).set(symbol, newFreq, candidate);
    context.setSymbols(count + 1);
  }
  current_ = top_ = successor;
  return true;
}

// Climbs the suffixes collecting states that still point at the text position `up`, until one
// already leads to a context. That context, or the last one reached, becomes the base for a chain
// of single-state contexts, one for each collected state. With `skip` the caller links found_
// itself.
PpmRef PpmModel::createSuccessors(bool skip, PpmRef suffixState) {
  const PpmState found = memory_.state(found_);
  const PpmRef up = found.successor();
  const uint32_t symbol = found.symbol();
  // The states whose successor is still `up`, longest context first.
  PpmRef chain[kMaxOrder];
  uint32_t chained = 0;
  if (!skip) chain[chained++] = found_;

  PpmRef context = current_;
  PpmRef state = suffixState;
  bool walk = memory_.context(context).suffix() != 0;
  while (walk) {
    context = memory_.context(context).suffix();
    if (state == 0) {
      const PpmContext lower = memory_.context(context);
      state = lower.symbols() == 1 ? context + PpmContext::kOneState : findState(lower, symbol);
      if (state == 0) return 0;
    }
    const PpmRef next = memory_.state(state).successor();
    // This successor is already a context, so the shorter ones are linked too and the climb can
    // stop.
    if (next != up) {
      context = next;
      break;
    }
    if (chained == kMaxOrder) return 0;
    chain[chained++] = state;
    // The caller's hint covers only the first suffix; later ones are searched.
    state = 0;
    walk = memory_.context(context).suffix() != 0;
  }
  if (chained == 0) return context;

  // `up` is where the text once went on after this context: its byte is
  // the symbol the new contexts start with.
  const uint32_t upSymbol = *memory_.at(up);
  // The new contexts have seen one byte, so their state points at the text that followed it.
  const PpmRef upSuccessor = up + 1;
  const PpmContext base = memory_.context(context);
  uint32_t upFreq;
  if (base.symbols() == 1) {
    upFreq = base.oneState().freq();
  } else {
    if (context <= memory_.textTop()) return 0;
    const PpmRef ref = findState(base, upSymbol);
    if (ref == 0) return 0;
    // A context's sum always exceeds its frequencies, so othersSum >= 1.
    const uint32_t cf = memory_.state(ref).freq() - 1;
    const uint32_t othersSum = base.sum() - base.symbols() - cf;
    // Scales the frequency to a context with one state. With a sum of 12 over 3 symbols, frequency
    // 5 gives cf 4, othersSum 5 and 1 + 22 / 10 = 3; frequency 3 gives cf 2, othersSum 7 and, as
    // 10 > 7, 2.
    upFreq = 1 + (2 * cf <= othersSum ? (5 * cf > othersSum) : (2 * cf + 3 * othersSum - 1) / (2 * othersSum));
  }

  // Built from the shortest context up, because each new context is the suffix of the next; the
  // last one made is the longest and is returned.
  while (chained > 0) {
    const PpmRef made = memory_.allocContext();
    if (made == 0) return 0;
    PpmContext child = memory_.context(made);
    child.setSymbols(1);
    child.oneState().set(upSymbol, upFreq, upSuccessor);
    child.setSuffix(context);
    memory_.state(chain[--chained]).setSuccessor(made);
    context = made;
  }
  return context;
}

}  // namespace vek
