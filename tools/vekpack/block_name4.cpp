#include "block_name4.h"

#include <algorithm>
#include <limits>
#include <set>

#include "base/utf8.h"
#include "pack_error.h"

namespace vek::pack {

namespace {

// A run copied from the narrow name covers 2 to 129 units (L from 0 to 127).
constexpr size_t kMinRun = 2;
constexpr size_t kMaxRun = 129;

enum Code : uint8_t { CodeLow = 0, CodeHigh = 1, CodeFull = 2, CodeRun = 3 };

struct Step {
  Code code = CodeFull;
  size_t length = 1;      // units covered
  bool shifted = false;   // a run with the high byte and offset K
  uint8_t offset = 0;     // K
};

uint8_t highOf(char16_t unit) { return static_cast<uint8_t>(unit >> 8); }
uint8_t lowOf(char16_t unit) { return static_cast<uint8_t>(unit & 0xFF); }
uint8_t narrowAt(const std::string& narrow, size_t i) { return static_cast<uint8_t>(narrow[i]); }

// Units from `start` that equal their narrow byte.
size_t plainRun(const std::string& narrow, const std::u16string& wide, size_t start) {
  size_t end = start;
  while (end < wide.size() && end - start < kMaxRun && wide[end] == narrowAt(narrow, end)) end++;
  return end - start;
}

// Units from `start` in block `high` whose low byte is the narrow byte plus
// the offset of the first one.
size_t shiftedRun(const std::string& narrow, const std::u16string& wide, size_t start, uint8_t high,
                  uint8_t& offset) {
  offset = static_cast<uint8_t>(lowOf(wide[start]) - narrowAt(narrow, start));
  size_t end = start;
  while (end < wide.size() && end - start < kMaxRun && highOf(wide[end]) == high &&
         static_cast<uint8_t>(narrowAt(narrow, end) + offset) == lowOf(wide[end])) {
    end++;
  }
  return end - start;
}

// The cheapest steps for high byte `high`, counted in bits (2 per code plus
// its bytes), found from the end of the name backwards.
std::vector<Step> cheapestSteps(const std::string& narrow, const std::u16string& wide, uint8_t high) {
  const size_t count = wide.size();
  std::vector<size_t> cost(count + 1, 0);
  std::vector<Step> best(count);
  for (size_t i = count; i-- > 0;) {
    auto consider = [&](const Step& step, size_t bits) {
      const size_t total = bits + cost[i + step.length];
      if (total < cost[i]) {
        cost[i] = total;
        best[i] = step;
      }
    };
    cost[i] = std::numeric_limits<size_t>::max();
    consider(Step{CodeFull, 1, false, 0}, 18);
    if (highOf(wide[i]) == 0) consider(Step{CodeLow, 1, false, 0}, 10);
    if (highOf(wide[i]) == high) consider(Step{CodeHigh, 1, false, 0}, 10);
    const size_t plain = plainRun(narrow, wide, i);
    for (size_t length = kMinRun; length <= plain; length++) consider(Step{CodeRun, length, false, 0}, 10);
    if (highOf(wide[i]) == high) {
      uint8_t offset = 0;
      const size_t shifted = shiftedRun(narrow, wide, i, high, offset);
      for (size_t length = kMinRun; length <= shifted; length++) {
        consider(Step{CodeRun, length, true, offset}, 18);
      }
    }
  }
  std::vector<Step> steps;
  for (size_t i = 0; i < count; i += best[i].length) steps.push_back(best[i]);
  return steps;
}

std::vector<uint8_t> emit(const std::u16string& wide, uint8_t high, const std::vector<Step>& steps) {
  std::vector<uint8_t> out{high};
  size_t flagAt = 0;
  int bitsLeft = 0;
  size_t position = 0;
  for (const Step& step : steps) {
    if (bitsLeft == 0) {
      flagAt = out.size();
      out.push_back(0);
      bitsLeft = 8;
    }
    bitsLeft -= 2;
    out[flagAt] |= static_cast<uint8_t>(step.code << bitsLeft);
    const char16_t unit = wide[position];
    switch (step.code) {
      case CodeLow:
      case CodeHigh:
        out.push_back(lowOf(unit));
        break;
      case CodeFull:
        out.push_back(lowOf(unit));
        out.push_back(highOf(unit));
        break;
      case CodeRun:
        if (step.shifted) {
          out.push_back(static_cast<uint8_t>(0x80 | (step.length - kMinRun)));
          out.push_back(step.offset);
        } else {
          out.push_back(static_cast<uint8_t>(step.length - kMinRun));
        }
        break;
    }
    position += step.length;
  }
  return out;
}

}  // namespace

std::string narrowName(const std::u16string& wide) {
  std::string narrow;
  for (char16_t unit : wide) narrow.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  return narrow;
}

std::vector<uint8_t> encodeUnicodeName(const std::string& narrow, const std::u16string& wide) {
  // Every high byte in the name is a candidate for H; the cheapest wins.
  std::set<uint8_t> highs{0};
  for (char16_t unit : wide) highs.insert(highOf(unit));
  std::vector<uint8_t> best;
  for (uint8_t high : highs) {
    std::vector<uint8_t> encoded = emit(wide, high, cheapestSteps(narrow, wide, high));
    if (best.empty() || encoded.size() < best.size()) best = std::move(encoded);
  }
  return best;
}

BlockName blockName(const std::string& utf8) {
  // The format separates folders with `\`: a name holding one would come
  // back as a different path.
  if (utf8.find('\\') != std::string::npos) {
    throw PackError("the name '" + utf8 + "' holds a backslash, which the older format reads as a folder separator");
  }
  std::u16string wide(utf8.size() + 1, u'\0');
  if (!utf8Decode(utf8.c_str(), wide.data(), wide.size())) throw PackError("'" + utf8 + "' is not valid UTF-8");
  wide.resize(std::char_traits<char16_t>::length(wide.c_str()));
  std::replace(wide.begin(), wide.end(), u'/', u'\\');

  BlockName name;
  const std::string narrow = narrowName(wide);
  name.field.assign(narrow.begin(), narrow.end());
  const bool ascii = std::all_of(wide.begin(), wide.end(), [](char16_t unit) { return unit < 0x80; });
  if (ascii) return name;
  name.unicode = true;
  name.field.push_back(0);
  const std::vector<uint8_t> encoded = encodeUnicodeName(narrow, wide);
  name.field.insert(name.field.end(), encoded.begin(), encoded.end());
  return name;
}

}  // namespace vek::pack
