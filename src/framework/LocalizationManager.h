#pragma once

#include <cstdint>

#include "framework/Single.h"

enum class UseLanguage : int32_t { English = 0, Chinese = 1 };

// The game's language: Chinese or English, chosen at start from the device language.
class LocalizationManager : public Single<LocalizationManager> {
public:
    // Chooses the language: Chinese when the device language is a Chinese one, else English.
    void InIt();
    bool IsChinese() const { return useLanguage == UseLanguage::Chinese; }

    // The current language; every text the code shows directly is chosen by it.
    UseLanguage useLanguage = UseLanguage::English;
};
