#include "step_four/components/choose_address/vietnamese_text.h"

#include <QHash>

namespace ekyc {

namespace {

// The fourteen groups: every character of a group becomes the group's letter.
const QHash<char16_t, char16_t> &bareLetters()
{
    static const QHash<char16_t, char16_t> map = [] {
        const std::pair<const char16_t *, char16_t> groups[] = {{u"àáạảãâầấậẩẫăằắặẳẵ", u'a'},
                                                                {u"ÀÁẠẢÃÂẦẤẬẨẪĂẰẮẶẲẴ", u'A'},
                                                                {u"èéẹẻẽêềếệểễ", u'e'},
                                                                {u"ÈÉẸẺẼÊỀẾỆỂỄ", u'E'},
                                                                {u"òóọỏõôồốộổỗơờớợởỡ", u'o'},
                                                                {u"ÒÓỌỎÕÔỒỐỘỔỖƠỜỚỢỞỠ", u'O'},
                                                                {u"ùúụủũưừứựửữ", u'u'},
                                                                {u"ÙÚỤỦŨƯỪỨỰỬỮ", u'U'},
                                                                {u"ìíịỉĩ", u'i'},
                                                                {u"ÌÍỊỈĨ", u'I'},
                                                                {u"đ", u'd'},
                                                                {u"Đ", u'D'},
                                                                {u"ỳýỵỷỹ", u'y'},
                                                                {u"ỲÝỴỶỸ", u'Y'}};
        QHash<char16_t, char16_t> letters;
        for (const auto &[characters, letter] : groups) {
            for (const char16_t *c = characters; *c; ++c)
                letters.insert(*c, letter);
        }
        return letters;
    }();
    return map;
}

} // namespace

QString removeDiacritics(const QString &text)
{
    // Every character replaced lies in the Basic Multilingual Plane, so a UTF-16 unit never
    // stands for half of one of them.
    const auto &letters = bareLetters();
    QString bare = text;
    for (QChar &c : bare) {
        const auto found = letters.constFind(c.unicode());
        if (found != letters.constEnd())
            c = QChar(*found);
    }
    return bare;
}

} // namespace ekyc
