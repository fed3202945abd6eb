/*
 * Turns one token into the symbols it will be sent as and adds one to each of their counts, in a
 * single array that holds the four tables end to end.
 */
#include "compress/symbol_counts50.h"

namespace vek::pack {

void countSymbols50(const Token& token, std::vector<uint32_t>& counts) {
  switch (token.kind) {
    case TokenKind::Literal:
      counts[token.length]++;
      break;
    case TokenKind::Match: {
      counts[kSymbolMatch0 + lengthSlot(token.length - lengthBonus(token.distance)).slot]++;
      const SlotCode distance = distanceSlot(token.distance);
      counts[kDistanceBase + distance.slot]++;
      // Distance 100 gives slot 13 with 5 extra bits of value 3, so low-distance symbol 3 is
      // counted.
      if (distance.bits >= 4) counts[kLowDistanceBase + (distance.extra & 15)]++;
      break;
    }
    case TokenKind::Repeat:
      counts[kSymbolRepeat0 + token.index]++;
      counts[kRepeatLengthBase + lengthSlot(token.length).slot]++;
      break;
    case TokenKind::LastLength:
      counts[kSymbolLastLength]++;
      break;
    case TokenKind::Filter:
      counts[kSymbolFilter]++;
      break;
  }
}

}  // namespace vek::pack
