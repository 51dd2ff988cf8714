#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The words of the filter's list that share a first character, each without that character; a
// one-character word is an empty rest.
class WordGroup {
public:
    void Add(std::u16string word) { groupList.push_back(std::move(word)); }
    int32_t Count() const { return static_cast<int32_t>(groupList.size()); }
    const std::u16string& GetWord(int32_t index) const { return groupList[static_cast<size_t>(index)]; }

    std::vector<std::u16string> groupList;
};

// Finds the words of the built-in list "FilterSt" in a text, regardless of letter case and of
// full-width or half-width form, replaces each found word character by character and collects it.
// Texts are UTF-8; matching works on UTF-16 units, as the list's table is indexed by them. Bytes that
// are not valid UTF-8 are kept as they are and match nothing, and so does U+FFFF, the one unit beyond
// the table, so no text can make the filter read outside its table.
class FilterWord {
public:
    static constexpr int32_t kTableSize = 65535;

    // Reads the list from the resource "FilterSt"; a missing resource logs and leaves the list empty.
    FilterWord();

    const std::string& AllFilterWord() const { return m_AllFilterWord; }
    // Takes effect only while the table has not been built (the first Filter builds it).
    void AllFilterWord(std::string value) { m_AllFilterWord = std::move(value); }
    const std::string& SourceText() const { return sourctText; }
    void SourceText(std::string value) { sourctText = std::move(value); }
    // Every word found so far, as written in the filtered texts; never cleared.
    const std::vector<std::string>& IllegalWords() const { return illegalWords; }

    // The filtered copy of SourceText: every found word's characters replaced by replaceChar.
    std::string Filter(char16_t replaceChar);
    // Builds the table from the list once; later calls return at once.
    void LoadDictionary();

    // Ideographic space to space, full-width U+FF01..U+FF5E to half-width, then lower case.
    static std::u16string ToDBC(std::u16string input);
    static bool isCHS(char16_t c) { return c >= 0x4E00 && c <= 0x9FA5; }
    static bool isNum(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isAlphabet(char16_t c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

private:
    bool Check(const std::u16string& t, const std::u16string& rest);

    std::string m_AllFilterWord;
    std::vector<std::unique_ptr<WordGroup>> MEMORYLEXICON;
    std::string sourctText;
    bool m_IsInitalize = false;
    int32_t cursor = 0;
    int32_t wordlenght = 0;
    int32_t nextCursor = 0;
    std::vector<std::string> illegalWords;
};
