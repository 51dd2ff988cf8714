#pragma once

#include <memory>
#include <string>

#include "framework/FilterWord.h"

// The word filter as a shared service: one FilterWord made on first use, replacing with "*".
class SystemUtil {
public:
    static FilterWord& filterWord();
    static std::string Filter(const std::string& str);
    // True when str holds a listed word.
    static bool IsInvaild(const std::string& str) { return Filter(str) != str; }

private:
    static inline std::unique_ptr<FilterWord> m_FilterWord;
};
