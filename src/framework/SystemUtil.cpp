/*
 * Masks listed words by running text through one lazily built filter that all calls share.
 */
#include "framework/SystemUtil.h"

FilterWord& SystemUtil::filterWord() {
    if (!m_FilterWord) m_FilterWord = std::make_unique<FilterWord>();
    return *m_FilterWord;
}

std::string SystemUtil::Filter(const std::string& str) {
    FilterWord& filter = filterWord();
    filter.SourceText(str);
    return filter.Filter(u'*');
}
