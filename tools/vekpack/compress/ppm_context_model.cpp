/*
 * Codes each byte as intervals of the range coder, going from the current context down to shorter
 * ones. While a context ends in an escape, foundState_ is 0 and encode() follows the suffix links,
 * leaving out symbols already ruled out. symbolMask_, escapeStamp_ and maskedCount_ carry those
 * exclusions from one context to the next. Coding a symbol also raises its frequency, and
 * rescale() halves a context's frequencies when one grows too large. start() must run before the
 * first encode(), since it provides the memory and the root context.
 */
#include "compress/ppm_context_model.h"

#include <algorithm>
#include <cstring>

namespace vek::pack {

namespace {

constexpr uint32_t kStateSize = PpmRecords::kStateSize;
constexpr unsigned kBinaryTotal = 1u << kPpmBinaryTotalBits;

}  // namespace

// Takes the mean out of the sum; encodeMasked() adds the coded total back only on another escape.
// With sum 80 and shift 3 the mean is 10 and 70 stays: a hit leaves the next mean at 8, an escape
// with total 40 makes it 110 >> 3 = 13. The result is at least 1, so an escape keeps an interval.
unsigned PpmContextModel::SeeContext::takeMean() {
  const unsigned mean = sum >> shift;
  sum = static_cast<uint16_t>(sum - mean);
  return mean + (mean == 0);
}

// A hit: the estimate adapts ever more slowly, up to a shift of 7.
void PpmContextModel::SeeContext::learn() {
  // Doubling the sum as the shift grows by one keeps the mean. From shift 3 the next count is 3 <<
  // 3 = 24 hits; the largest, 3 << 6 = 192, still fits the byte.
  if (shift < 7 && --count == 0) {
    sum = static_cast<uint16_t>(sum * 2);
    count = static_cast<uint8_t>(3 << shift++);
  }
}

void PpmContextModel::start(unsigned order, uint32_t memoryBytes) {
  memory_.allocate(memoryBytes);
  at_.setMemory(memory_.base());
  maxOrder_ = order;
  escapeStamp_ = 1;
  // At shift 7 learn() changes nothing, so encodeMasked() can treat this estimator like the
  // others.
  rootSee_.shift = 7;
  restart();
}

// A model that knows only the order-0 context with every byte once.
void PpmContextModel::restart() {
  std::memset(symbolMask_, 0, sizeof symbolMask_);
  memory_.reset();
  runLengthStart_ = -static_cast<int>(std::min(maxOrder_, 12u)) - 1;
  const uint32_t root = memory_.allocContext();
  at_.setSuffix(root, 0);
  at_.setSymbolCount(root, 256);
  // One for each of the 256 symbols and one left over for the escape.
  at_.setSum(root, 257);
  const uint32_t states = memory_.allocUnits(256 / 2);
  at_.setStates(root, states);
  for (unsigned symbol = 0; symbol < 256; symbol++)
    at_.setState(states + symbol * kStateSize, {static_cast<uint8_t>(symbol), 1, 0});
  minContext_ = maxContext_ = root;
  foundState_ = states;
  orderDrop_ = static_cast<int>(maxOrder_);
  runLength_ = runLengthStart_;
  lastHit_ = 0;
  for (unsigned i = 0; i < 128; i++)
    for (unsigned k = 0; k < 8; k++)
      for (unsigned m = 0; m < 64; m += 8)
        singleStateProbabilities_[i][k + m] = static_cast<uint16_t>(kBinaryTotal - kPpmInitialEscapes[k] / (i + 2));
  for (unsigned row = 0; row < kPpmSeeRows; row++)
    for (SeeContext& see : see_[row]) see = {static_cast<uint16_t>((5 * row + 10) << 3), 3, 4};
}

// Needed when the byte-sized stamp wraps to 0, as old marks could otherwise match a reused stamp.
void PpmContextModel::clearMask() {
  escapeStamp_ = 1;
  std::memset(symbolMask_, 0, sizeof symbolMask_);
}

void PpmContextModel::encode(uint8_t symbol, PpmRangeEncoder& coder) {
  if (at_.symbolCount(minContext_) == 1) encodeSingleState(symbol, coder);
  else encodeFirstContext(symbol, coder);
  coder.normalise();
  // The loop ends once some shorter context holds the symbol; restart() gives the root all 256 for
  // this.
  while (foundState_ == 0) {
    // Contexts whose symbols were all seen in longer ones teach nothing.
    do {
      orderDrop_++;
      minContext_ = at_.suffix(minContext_);
    } while (at_.symbolCount(minContext_) <= maskedCount_);
    encodeMasked(symbol, coder);
    coder.normalise();
  }
  const uint32_t successor = at_.successor(foundState_);
  // A successor above the text area is a context already built, so coding can move straight to it.
  if (orderDrop_ == 0 && successor > memory_.textTop()) {
    minContext_ = maxContext_ = successor;
  } else {
    update();
    if (escapeStamp_ == 0) clearMask();
  }
}

void PpmContextModel::encodeSingleState(uint8_t symbol, PpmRangeEncoder& coder) {
  const uint32_t state = PpmRecords::singleState(minContext_);
  // Read before foundState_ is overwritten, while it still names the previous byte's state.
  highSymbolFlag_ = ppmHighFlag(at_.symbol(foundState_));
  const unsigned suffixSymbols = at_.symbolCount(at_.suffix(minContext_));
  uint16_t& probability =
      singleStateProbabilities_[at_.freq(state) - 1][lastHit_ + kPpmSuffixCountClass[suffixSymbols - 1] +
                                                    highSymbolFlag_ + 2 * ppmHighFlag(at_.symbol(state)) +
                                                    (runLength_ < 0 ? 32 : 0)];
  const unsigned p = probability;
  if (at_.symbol(state) == symbol) {
    coder.encodeShift(0, p, kPpmBinaryTotalBits);
    // The frequency stops at 128 because freq - 1 picks one of the table's 128 rows.
    at_.setFreq(state, at_.freq(state) + (at_.freq(state) < 128));
    // Moves by about 1/128 of the distance: p = 8192 becomes 8192 - 64 + 128 = 8256 after a hit,
    // and 8128 after a miss.
    probability = static_cast<uint16_t>(p - ((p + 32) >> 7) + 128);
    foundState_ = state;
    runLength_++;
    lastHit_ = 1;
  } else {
    coder.encodeShift(p, kBinaryTotal, kPpmBinaryTotalBits);
    probability = static_cast<uint16_t>(p - ((p + 32) >> 7));
    initialEscape_ = kPpmEscapeByProbability[probability >> 10];
    maskedCount_ = 1;
    symbolMask_[at_.symbol(state)] = escapeStamp_;
    lastHit_ = 0;
    foundState_ = 0;
  }
}

void PpmContextModel::encodeFirstContext(uint8_t symbol, PpmRangeEncoder& coder) {
  const uint32_t states = at_.states(minContext_);
  const unsigned total = at_.sum(minContext_);
  const unsigned first = at_.freq(states);
  if (at_.symbol(states) == symbol) {
    coder.encode(0, first, total);
    // True when the first state holds over half the total: 10 of 16 counts, 8 of 16 does not.
    lastHit_ = 2 * first > total;
    runLength_ += static_cast<int>(lastHit_);
    foundState_ = states;
    at_.setFreq(states, first + 4);
    at_.setSum(minContext_, total + 4);
    if (first + 4 > kPpmMaxFrequency) rescale();
    return;
  }
  lastHit_ = 0;
  const unsigned count = at_.symbolCount(minContext_);
  unsigned cumulative = first;
  for (uint32_t state = states + kStateSize; state < states + count * kStateSize; state += kStateSize) {
    const unsigned freq = at_.freq(state);
    cumulative += freq;
    if (at_.symbol(state) != symbol) continue;
    coder.encode(cumulative - freq, cumulative, total);
    foundState_ = state;
    at_.setFreq(state, freq + 4);
    at_.setSum(minContext_, total + 4);
    // Kept roughly sorted by one swap per hit.
    if (freq + 4 > at_.freq(state - kStateSize)) {
      at_.swapStates(state, state - kStateSize);
      // The swap moved the coded state one place forward, and rescale() starts from foundState_.
      foundState_ = state - kStateSize;
      if (freq + 4 > kPpmMaxFrequency) rescale();
    }
    return;
  }
  highSymbolFlag_ = ppmHighFlag(at_.symbol(foundState_));
  // What the frequencies leave of the total is the escape's share: in a fresh root, 256 to 257.
  coder.encode(cumulative, total, total);
  maskedCount_ = count;
  for (uint32_t state = states; state < states + count * kStateSize; state += kStateSize)
    symbolMask_[at_.symbol(state)] = escapeStamp_;
  foundState_ = 0;
}

PpmContextModel::SeeContext& PpmContextModel::seeContextFor(unsigned unmasked) {
  const unsigned count = at_.symbolCount(minContext_);
  // With 6 symbols here, 4 of them unmasked, and 15 in the suffix context, 4 < 9 adds 1 to the
  // column; a sum of 50 is below 66 and adds 2.
  const int suffixExtra = static_cast<int>(at_.symbolCount(at_.suffix(minContext_))) - static_cast<int>(count);
  return see_[kPpmCountClass[unmasked - 1]][(static_cast<int>(unmasked) < suffixExtra) +
                                             2 * (at_.sum(minContext_) < 11 * count) +
                                             4 * (maskedCount_ > unmasked) + highSymbolFlag_];
}

// A context reached by escaping: the masked symbols are left out and the
// escape frequency comes from an estimator.
void PpmContextModel::encodeMasked(uint8_t symbol, PpmRangeEncoder& coder) {
  const unsigned count = at_.symbolCount(minContext_);
  SeeContext* see = &rootSee_;
  unsigned escapeFreq = 1;
  // A context of all 256 symbols bypasses seeContextFor(), which reads the suffix context: the
  // root has none.
  if (count != 256) {
    see = &seeContextFor(count - maskedCount_);
    escapeFreq = see->takeMean();
  }
  const uint32_t states = at_.states(minContext_);
  const uint32_t end = states + count * kStateSize;
  unsigned unmaskedSum = 0, below = 0;
  uint32_t found = 0;
  for (uint32_t state = states; state < end; state += kStateSize) {
    if (symbolMask_[at_.symbol(state)] == escapeStamp_) continue;
    if (at_.symbol(state) == symbol) {
      below = unmaskedSum;
      found = state;
    }
    // The scan goes on past the found symbol, because the coder needs the total of all unmasked
    // frequencies.
    unmaskedSum += at_.freq(state);
  }
  const unsigned total = unmaskedSum + escapeFreq;
  if (found != 0) {
    const unsigned freq = at_.freq(found);
    coder.encode(below, below + freq, total);
    see->learn();
    foundState_ = found;
    at_.setFreq(found, freq + 4);
    at_.setSum(minContext_, at_.sum(minContext_) + 4);
    if (freq + 4 > kPpmMaxFrequency) rescale();
    // A new stamp unmasks every symbol at once without touching the table.
    escapeStamp_++;
    runLength_ = runLengthStart_;
    return;
  }
  coder.encode(unmaskedSum, total, total);
  for (uint32_t state = states; state < end; state += kStateSize) symbolMask_[at_.symbol(state)] = escapeStamp_;
  see->sum = static_cast<uint16_t>(see->sum + total);
  // The next context subtracts this from its own count, which relies on it holding every symbol
  // masked so far.
  maskedCount_ = count;
}

// Halves the frequencies of the current context (dropping states that
// reach 0) when the found state's has grown too large.
void PpmContextModel::rescale() {
  const uint32_t context = minContext_;
  const uint32_t states = at_.states(context);
  const unsigned oldCount = at_.symbolCount(context);
  // Brings the found state to the front while the others keep their order.
  for (uint32_t state = foundState_; state != states; state -= kStateSize) at_.swapStates(state, state - kStateSize);
  at_.setFreq(states, at_.freq(states) + 4);
  at_.setSum(context, at_.sum(context) + 4);
  int escape = static_cast<int>(at_.sum(context));
  // With the adder a frequency of 1 stays 1; without it 1 becomes 0 and the state is dropped
  // below.
  const unsigned adder = orderDrop_ != 0;
  unsigned sum = 0;
  for (unsigned i = 0; i < oldCount; i++) {
    const uint32_t state = states + i * kStateSize;
    // Subtracting every old frequency from the sum leaves the escape's share.
    escape -= static_cast<int>(at_.freq(state));
    at_.setFreq(state, (at_.freq(state) + adder) >> 1);
    sum += at_.freq(state);
    if (i == 0 || at_.freq(state) <= at_.freq(state - kStateSize)) continue;
    // Insertion step that restores descending order, which also gathers the zero frequencies at
    // the end.
    const PpmState moving = at_.state(state);
    uint32_t to = state;
    do {
      at_.setState(to, at_.state(to - kStateSize));
      to -= kStateSize;
    } while (to != states && moving.freq > at_.freq(to - kStateSize));
    at_.setState(to, moving);
  }
  unsigned count = oldCount;
  while (at_.freq(states + (count - 1) * kStateSize) == 0) count--;
  // Each dropped symbol adds one to the escape's share.
  escape += static_cast<int>(oldCount - count);
  at_.setSymbolCount(context, count);
  if (count == 1) {
    // Copied out first, since freeing the block writes a list link into it. Frequency 60 with
    // escape 5 halves twice, to 15.
    PpmState only = at_.state(states);
    do {
      only.freq = static_cast<uint8_t>(only.freq - (only.freq >> 1));
      escape >>= 1;
    } while (escape > 1);
    memory_.freeUnits(states, (oldCount + 1) / 2);
    foundState_ = PpmRecords::singleState(context);
    at_.setState(foundState_, only);
    return;
  }
  // The escape share is halved rounding up, so 7 adds 4.
  at_.setSum(context, sum + static_cast<unsigned>(escape - (escape >> 1)));
  // Two states share a unit, so 5 states take 3. The block may move, so both the context and
  // foundState_ must take the new offset.
  const uint32_t kept = memory_.shrinkUnits(states, (oldCount + 1) / 2, (count + 1) / 2);
  at_.setStates(context, kept);
  foundState_ = kept;
}

}  // namespace vek::pack
