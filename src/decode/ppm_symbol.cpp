// Decoding one symbol in the current context, and the rescaling of a
// context's frequencies.
#include <cstring>

#include "decode/ppm_model.h"
#include "decode/ppm_tables.h"

namespace vek {

namespace {

constexpr uint32_t kSingleBits = 14;
constexpr uint32_t kSingleTotal = 1u << kSingleBits;

// The single-state probability moves by 1/128 of its distance to the end.
uint32_t probabilityStep(uint32_t p) { return (p + 32) >> 7; }

}  // namespace

// Makes one binary decision: the context's only symbol, with probability p of 2^14, or an escape.
// The caller has checked that the suffix is a record, since its symbol count helps choose p.
void PpmModel::decodeSingle(PpmContext context) {
  PpmState state = context.oneState();
  highSymbolFlag_ = kPpmTables.highFlag[memory_.state(found_).symbol()];
  // The column is a sum of parts on separate bits: 1 for the last hit, 2 to 6 for the suffix, 8
  // and 16 for the two symbol flags, 32 for the run length. The largest is 63, the last column.
  const uint32_t suffixSymbols = memory_.context(context.suffix()).symbols();
  // Frequencies of single states run from 1 to 128.
  uint16_t& p = singleProbability_[(state.freq() - 1) & 127]
                                  [lastHit_ + kPpmTables.suffixCountClass[(suffixSymbols - 1) & 255] + highSymbolFlag_ +
                                   2 * kPpmTables.highFlag[state.symbol()] + (runLength_ < 0 ? 32 : 0)];
  // normalise() leaves a range of at least 2^15, so after the shift by 14 the divisor is at least
  // 2.
  if (coder_.countShifted(kSingleBits) < p) {
    coder_.decode(0, p);
    // From p = 8594 the step is 8626 >> 7 = 67: a hit gives 8655, a miss 8527.
    p = static_cast<uint16_t>(p - probabilityStep(p) + 128);
    found_ = current_ + PpmContext::kOneState;
    if (state.freq() < 128) state.setFreq(state.freq() + 1);
    runLength_++;
    lastHit_ = 1;
    return;
  }
  coder_.decode(p, kSingleTotal);
  p = static_cast<uint16_t>(p - probabilityStep(p));
  // Kept for update(), which uses it when this context gains a second state: 8527 >> 10 = 8
  // selects 4.
  initialEscape_ = kPpmEscapeByProbability[p >> 10];
  maskedCount_ = 1;
  mask_[state.symbol()] = escapeStamp_;
  lastHit_ = 0;
  found_ = 0;
}

// Picks the state whose cumulative interval holds the count. With frequencies 5, 3, 1 and a sum of
// 12, a count of 6 falls in 5 to 8 and finds the second state, while counts 9 to 11 are the
// escape.
bool PpmModel::decodeMulti(PpmContext context) {
  const uint32_t total = context.sum();
  if (total == 0) return false;
  const uint32_t count = coder_.count(total);
  if (count >= total) return false;
  PpmRef ref = context.stats();
  PpmState state = memory_.state(ref);
  uint32_t high = state.freq();
  if (count < high) {
    coder_.decode(0, high);
    // Only a first symbol holding more than half of the total counts as a hit here: 6 of 11 does,
    // 5 of 11 does not.
    lastHit_ = 2 * high > total;
    runLength_ += lastHit_;
    found_ = ref;
    state.setFreq(high + 4);
    context.setSum(total + 4);
    // rescale() works from found_ and the raised sum, so both are stored before the call.
    if (high + 4 > kMaxFreq) rescale(context);
    return true;
  }
  // The escape below is told by the symbol found last.
  if (found_ == 0) return false;
  lastHit_ = 0;
  const uint32_t symbols = context.symbols();
  for (uint32_t i = 1; i < symbols; i++) {
    ref += PpmState::kSize;
    state = state.next();
    high += state.freq();
    if (high > count) {
      coder_.decode(high - state.freq(), high);
      found_ = ref;
      state.setFreq(state.freq() + 4);
      context.setSum(total + 4);
      // States are views of the bytes, so after the swap `before` shows the found symbol.
      // Frequencies here are kept to 124 or less, so one that exceeds 124 has also overtaken its
      // neighbour, and testing inside this branch is enough.
      const PpmState before = state.previous();
      if (state.freq() > before.freq()) {
        swapStates(state, before);
        found_ = ref - PpmState::kSize;
        if (before.freq() > kMaxFreq) rescale(context);
      }
      return true;
    }
  }
  // Must be read before found_ is cleared; decodeMasked() uses it to choose an estimator.
  highSymbolFlag_ = kPpmTables.highFlag[memory_.state(found_).symbol()];
  coder_.decode(high, total);
  maskedCount_ = symbols;
  state = memory_.state(context.stats());
  for (uint32_t i = 0; i < symbols; i++, state = state.next()) mask_[state.symbol()] = escapeStamp_;
  found_ = 0;
  return true;
}

// Decodes among the symbols not yet ruled out by longer contexts. The caller's climb guarantees
// symbols > maskedCount_, so `unmasked` is at least 1 and its table index cannot go below 0.
bool PpmModel::decodeMasked(PpmContext context) {
  const uint32_t symbols = context.symbols();
  const uint32_t unmasked = symbols - maskedCount_;
  SeeContext* see = &rootSee_;
  uint32_t escapeFreq = 1;
  if (symbols != 256) {
    const int32_t wider = static_cast<int32_t>(memory_.context(context.suffix()).symbols()) -
                          static_cast<int32_t>(symbols);
    // The column adds 1, 2, 4 and 8 for four yes-or-no properties, which covers exactly the 16
    // estimators of a row.
    see = &see_[kPpmTables.countClass[unmasked - 1]]
               [(static_cast<int32_t>(unmasked) < wider) + 2 * (context.sum() < 11 * symbols) +
                4 * (maskedCount_ > unmasked) + highSymbolFlag_];
    // mean() also takes the returned share out of the estimator's sum; an escape below pays
    // `total` back in, so escapes raise the estimate and hits let it sink.
    escapeFreq = see->mean();
  }

  // The unmasked states, in array order; `end` is past the last of them.
  const PpmRef stats = context.stats();
  uint32_t unmaskedSum = 0;
  uint32_t left = unmasked;
  uint32_t end = 0;
  for (; end < symbols && left > 0; end++) {
    const PpmState state = memory_.state(stats + end * PpmState::kSize);
    if (mask_[state.symbol()] == escapeStamp_) continue;
    unmaskedSum += state.freq();
    left--;
  }
  // The masks and the counts disagree only in a model this decoder did not
  // build.
  if (left != 0) return false;

  const uint32_t total = unmaskedSum + escapeFreq;
  const uint32_t count = coder_.count(total);
  if (count >= total) return false;
  if (count >= unmaskedSum) {
    coder_.decode(unmaskedSum, total);
    // States from `end` on already carry the stamp, because the scan stopped only after meeting
    // every unmasked one.
    for (uint32_t i = 0; i < end; i++) {
      mask_[memory_.state(stats + i * PpmState::kSize).symbol()] = escapeStamp_;
    }
    see->sum = static_cast<uint16_t>(see->sum + total);
    maskedCount_ = symbols;
    return true;
  }

  uint32_t high = 0;
  PpmRef ref = stats;
  // Needs no end test: count is below unmaskedSum, so the running total passes it before the
  // unmasked states run out.
  for (;; ref += PpmState::kSize) {
    const PpmState state = memory_.state(ref);
    if (mask_[state.symbol()] == escapeStamp_) continue;
    high += state.freq();
    if (high > count) break;
  }
  PpmState state = memory_.state(ref);
  coder_.decode(high - state.freq(), high);
  see->hit();
  found_ = ref;
  state.setFreq(state.freq() + 4);
  context.setSum(context.sum() + 4);
  if (state.freq() > kMaxFreq) rescale(context);
  // A new stamp makes all the marks stale at once, sparing a clear of the mask for each byte.
  // decodeByte() clears it when the stamp wraps to 0.
  escapeStamp_++;
  runLength_ = runLengthStart_;
  return true;
}

// Halves the frequencies, with the found state moved to the front. For frequencies 125 and 3 with
// a sum of 134 at full order, the first becomes 129 and the escape share 138 - 129 - 3 = 6;
// halving gives 64 and 1, the escape 3, and the new sum 68.
void PpmModel::rescale(PpmContext context) {
  const uint32_t oldSymbols = context.symbols();
  const PpmRef stats = context.stats();
  PpmState first = memory_.state(stats);
  // Stepwise swaps bring the found state to the front and keep the others in their order.
  for (PpmRef ref = found_; ref != stats; ref -= PpmState::kSize) {
    swapStates(memory_.state(ref), memory_.state(ref - PpmState::kSize));
  }
  first.setFreq(first.freq() + 4);
  // What the sum holds beyond the frequencies: the escape's share.
  int32_t escape = static_cast<int32_t>(context.sum() + 4 - first.freq());
  // Contexts below the model order keep their rare symbols.
  const uint32_t adder = orderDrop_ != 0 ? 1 : 0;
  first.setFreq((first.freq() + adder) >> 1);
  uint32_t sum = first.freq();
  for (uint32_t i = 1; i < oldSymbols; i++) {
    PpmState state = memory_.state(stats + i * PpmState::kSize);
    escape -= static_cast<int32_t>(state.freq());
    state.setFreq((state.freq() + adder) >> 1);
    sum += state.freq();
    if (state.freq() <= state.previous().freq()) continue;
    // Forward past every smaller state: the array stays sorted.
    uint8_t held[PpmState::kSize];
    std::memcpy(held, state.bytes(), sizeof held);
    const uint32_t heldFreq = PpmState(held).freq();
    do {
      std::memcpy(state.bytes(), state.previous().bytes(), sizeof held);
      state = state.previous();
    } while (state.bytes() != first.bytes() && heldFreq > state.previous().freq());
    std::memcpy(state.bytes(), held, sizeof held);
  }

  uint32_t symbols = oldSymbols;
  uint32_t zeros = 0;
  while (zeros + 1 < symbols && memory_.state(stats + (symbols - 1 - zeros) * PpmState::kSize).freq() == 0) zeros++;
  if (zeros > 0) {
    // Each state dropped at frequency 0 had a frequency of 1, which passes to the escape as one
    // more count.
    escape += static_cast<int32_t>(zeros);
    symbols -= zeros;
    context.setSymbols(symbols);
    if (symbols == 1) {
      uint8_t held[PpmState::kSize];
      std::memcpy(held, first.bytes(), sizeof held);
      PpmState kept(held);
      // Halves the frequency, rounding up, together with the escape share until that is at most 1:
      // 64 and 6 become 32 and 3, then 16 and 1.
      do {
        kept.setFreq(kept.freq() - (kept.freq() >> 1));
        escape >>= 1;
      } while (escape > 1);
      memory_.freeUnits(stats, (oldSymbols + 1) / 2);
      // The embedded state overlays the sum and the stats reference, which is why the state was
      // held aside and `stats` kept in a local.
      std::memcpy(context.oneState().bytes(), held, sizeof held);
      found_ = current_ + PpmContext::kOneState;
      return;
    }
  }
  // Halving rounds up, so a positive share stays positive and the sum stays above the frequencies,
  // as createSuccessors() relies on.
  escape -= escape >> 1;
  context.setSum(sum + static_cast<uint32_t>(escape));
  const uint32_t units = (oldSymbols + 1) / 2;
  const uint32_t newUnits = (symbols + 1) / 2;
  if (units != newUnits) context.setStats(memory_.shrinkUnits(stats, units, newUnits));
  // The array may have a new reference after shrinking; the found state is still its first.
  found_ = context.stats();
}

}  // namespace vek
