#include "base/archived_name.h"

namespace vek {

// Composition of a base letter and one combining mark, for the letters that
// names from Unix hosts carry decomposed: Latin-1, Latin Extended-A,
// pinyin and Romanian letters, Greek with tonos and dialytika, Cyrillic.
// Each text lists pairs of base letter and composed letter for its mark;
// letters with two marks compose in two steps (u, diaeresis, acute).

namespace {

struct MarkCompositions {
  char16_t mark;
  const char16_t* pairs;
};

const MarkCompositions kCompositions[] = {
    {0x0300, u"AÀEÈIÌOÒUÙaàeèiìoòuùÜǛüǜЕЀИЍеѐиѝ"},
    {0x0301, u"AÁCĆEÉIÍLĹNŃOÓRŔSŚUÚYÝZŹaácćeéiílĺnńoórŕsśuúyýzźÜǗüǘ"
             u"ΑΆΕΈΗΉΙΊΟΌΥΎΩΏαάεέηήιίοόυύωώϊΐϋΰГЃКЌгѓкќ"},
    {0x0302, u"AÂCĈEÊGĜHĤIÎJĴOÔSŜUÛWŴYŶaâcĉeêgĝhĥiîjĵoôsŝuûwŵyŷ"},
    {0x0303, u"AÃIĨNÑOÕUŨaãiĩnñoõuũ"},
    {0x0304, u"AĀEĒIĪOŌUŪaāeēiīoōuūÜǕüǖ"},
    {0x0306, u"AĂEĔGĞIĬOŎUŬaăeĕgğiĭoŏuŭИЙУЎийуў"},
    {0x0307, u"CĊEĖGĠIİZŻcċeėgġzż"},
    {0x0308, u"AÄEËIÏOÖUÜYŸaäeëiïoöuüyÿΙΪΥΫιϊυϋІЇЕЁеёії"},
    {0x030A, u"AÅUŮaåuů"},
    {0x030B, u"OŐUŰoőuű"},
    {0x030C, u"AǍCČDĎEĚIǏLĽNŇOǑRŘSŠTŤUǓZŽaǎcčdďeěiǐlľnňoǒrřsštťuǔzžÜǙüǚ"},
    {0x0326, u"SȘTȚsștț"},
    {0x0327, u"CÇGĢKĶLĻNŅRŖSŞTŢcçgģkķlļnņrŗsştţ"},
    {0x0328, u"AĄEĘIĮUŲaąeęiįuų"},
};

// The precomposed form of base + mark, 0 when there is none.
char16_t compose(char16_t base, char16_t mark) {
  for (const MarkCompositions& entry : kCompositions) {
    if (entry.mark != mark) continue;
    for (const char16_t* p = entry.pairs; *p != 0; p += 2) {
      if (*p == base) return p[1];
    }
    return 0;
  }
  return 0;
}

}  // namespace

// Composing only shortens the text, so it runs in place and stays within
// any size the text already fitted.
void composeName(char16_t* s, size_t /*size*/) {
  size_t out = 0;
  for (size_t in = 0; s[in] != 0; in++) {
    const char16_t composed = out > 0 ? compose(s[out - 1], s[in]) : 0;
    if (composed != 0) {
      s[out - 1] = composed;
    } else {
      s[out++] = s[in];
    }
  }
  s[out] = 0;
}

}  // namespace vek
