#include "base/format_text.h"

#include <cstdint>

namespace vek {

// Our own formatter: wchar_t differs between platforms (32 bits on Linux, 16
// on Windows) while our text is char16_t everywhere, so the C library's wide
// printf cannot be used.
//
// Details beyond the summary in the header:
// - The length modifier `l` means 32 bits on every platform (as `long` is on
//   Windows): %ld and %lu read an int or unsigned argument. Use ll or I64 for
//   64-bit values. `l` is also accepted (and ignored) with %s and %c.
// - A precision on %d %i %u %x %X is the minimum number of digits, as in C;
//   the '0' flag is ignored then. A precision of '*' takes an int argument;
//   a negative one counts as absent.
// - A negative '*' width means the '-' flag with its absolute value.
// - %c of the value 0 writes a zero character (and counts it), as C does.
// - An unknown conversion, or one whose length modifier does not apply to
//   it, is copied literally from its '%' on and consumes no argument (except
//   for a '*' width or precision already read). A format that ends in the
//   middle of a conversion is copied literally too.
// - A null buffer counts as size 0; a null format gives empty output.

namespace {

// va_list may be an array type, which cannot be passed around by reference
// portably; a struct around it can.
struct Arguments {
  va_list list;
};

class Output {
 public:
  Output(char16_t* buffer, size_t size)
      : buffer_(buffer != nullptr && size > 0 ? buffer : nullptr),
        room_(buffer_ != nullptr ? size - 1 : 0) {}

  bool full() const { return written_ >= room_; }

  void put(char16_t c) {
    if (full()) return;
    buffer_[written_++] = c;
  }
  void repeat(char16_t c, size_t count) {
    for (size_t i = 0; i < count && !full(); i++) put(c);
  }
  void text(const char16_t* s, size_t count) {
    for (size_t i = 0; i < count && !full(); i++) put(s[i]);
  }
  size_t finish() {
    if (buffer_ != nullptr) buffer_[written_] = 0;
    return written_;
  }

 private:
  char16_t* buffer_;
  size_t room_;
  size_t written_ = 0;
};

enum class Length { Default, Long, LongLong, Int64 };

struct Field {
  bool left = false;
  bool zero = false;
  size_t width = 0;
  bool hasPrecision = false;
  size_t precision = 0;
  Length length = Length::Default;
};

// Widths and precisions larger than any buffer mean nothing more; saturating
// keeps the arithmetic safe.
constexpr size_t kMaxField = 1u << 30;

size_t readNumber(const char16_t*& p) {
  size_t value = 0;
  while (*p >= u'0' && *p <= u'9') {
    size_t digit = static_cast<size_t>(*p - u'0');
    value = value >= kMaxField / 10 ? kMaxField : value * 10 + digit;
    p++;
  }
  return value;
}

size_t magnitudeOf(int value) {
  // Through unsigned arithmetic, so INT_MIN has no overflow.
  unsigned magnitude = static_cast<unsigned>(value);
  if (value < 0) magnitude = 0u - magnitude;
  return magnitude > kMaxField ? kMaxField : magnitude;
}

void pad(Output& out, const Field& field, size_t used, bool before) {
  if (field.width <= used || field.left == before) return;
  out.repeat(u' ', field.width - used);
}

void putText(Output& out, const Field& field, const char16_t* s) {
  if (s == nullptr) s = u"(null)";
  size_t count = 0;
  while (s[count] != 0 && (!field.hasPrecision || count < field.precision)) count++;
  pad(out, field, count, true);
  out.text(s, count);
  pad(out, field, count, false);
}

void putChar(Output& out, const Field& field, char16_t c) {
  pad(out, field, 1, true);
  out.put(c);
  pad(out, field, 1, false);
}

void putNumber(Output& out, const Field& field, uint64_t magnitude, bool negative,
               unsigned base, bool upper) {
  const char16_t* digitSet = upper ? u"0123456789ABCDEF" : u"0123456789abcdef";
  char16_t digits[24];  // 20 decimal digits at most
  size_t count = 0;
  while (magnitude != 0) {
    digits[count++] = digitSet[magnitude % base];
    magnitude /= base;
  }
  // C prints "0" for zero, except that a precision of 0 prints nothing.
  size_t minimum = field.hasPrecision ? field.precision : 1;
  size_t zeros = minimum > count ? minimum - count : 0;
  size_t used = (negative ? 1 : 0) + zeros + count;
  if (field.zero && !field.left && !field.hasPrecision && field.width > used) {
    zeros += field.width - used;
    used = field.width;
  }
  pad(out, field, used, true);
  if (negative) out.put(u'-');
  out.repeat(u'0', zeros);
  while (count > 0) out.put(digits[--count]);
  pad(out, field, used, false);
}

}  // namespace

size_t formatText(char16_t* buffer, size_t size, const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  size_t written = formatTextV(buffer, size, format, args);
  va_end(args);
  return written;
}

size_t formatTextV(char16_t* buffer, size_t size, const char16_t* format, va_list list) {
  Output out(buffer, size);
  if (format == nullptr) return out.finish();
  Arguments args;
  va_copy(args.list, list);

  const char16_t* p = format;
  while (*p != 0 && !out.full()) {
    if (*p != u'%') {
      out.put(*p++);
      continue;
    }
    const char16_t* start = p++;
    Field field;
    for (;; p++) {
      if (*p == u'-') {
        field.left = true;
      } else if (*p == u'0') {
        field.zero = true;
      } else {
        break;
      }
    }
    if (*p == u'*') {
      p++;
      int width = va_arg(args.list, int);
      if (width < 0) field.left = true;
      field.width = magnitudeOf(width);
    } else {
      field.width = readNumber(p);
    }
    if (*p == u'.') {
      p++;
      field.hasPrecision = true;
      if (*p == u'*') {
        p++;
        int precision = va_arg(args.list, int);
        if (precision < 0) {
          field.hasPrecision = false;
        } else {
          field.precision = magnitudeOf(precision);
        }
      } else {
        field.precision = readNumber(p);
      }
    }
    if (p[0] == u'l' && p[1] == u'l') {
      field.length = Length::LongLong;
      p += 2;
    } else if (p[0] == u'l') {
      field.length = Length::Long;
      p++;
    } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
      field.length = Length::Int64;
      p += 3;
    }
    const bool wide = field.length == Length::LongLong || field.length == Length::Int64;
    const char16_t conversion = *p;
    bool known = true;
    switch (conversion) {
      case u'%':
        out.put(u'%');
        break;
      case u's':
        if (wide) {
          known = false;
        } else {
          putText(out, field, va_arg(args.list, const char16_t*));
        }
        break;
      case u'c':
        if (wide) {
          known = false;
        } else {
          putChar(out, field, static_cast<char16_t>(va_arg(args.list, int)));
        }
        break;
      case u'd':
      case u'i': {
        int64_t value;
        if (field.length == Length::Int64) {
          value = va_arg(args.list, int64_t);
        } else if (field.length == Length::LongLong) {
          value = va_arg(args.list, long long);
        } else {
          value = va_arg(args.list, int);
        }
        uint64_t magnitude = static_cast<uint64_t>(value);
        if (value < 0) magnitude = 0 - magnitude;  // no overflow on INT64_MIN
        putNumber(out, field, magnitude, value < 0, 10, false);
        break;
      }
      case u'u':
      case u'x':
      case u'X': {
        uint64_t value;
        if (field.length == Length::Int64) {
          value = va_arg(args.list, uint64_t);
        } else if (field.length == Length::LongLong) {
          value = va_arg(args.list, unsigned long long);
        } else {
          value = va_arg(args.list, unsigned);
        }
        putNumber(out, field, value, false, conversion == u'u' ? 10 : 16, conversion == u'X');
        break;
      }
      default:
        known = false;
        break;
    }
    if (known) {
      p++;
    } else {
      // Copied literally, including the unknown character (unless the format
      // ended there).
      if (*p != 0) p++;
      while (start < p) out.put(*start++);
    }
  }
  va_end(args.list);
  return out.finish();
}

}  // namespace vek
