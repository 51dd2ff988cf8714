#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

// Something a bundle or the built-in resources hold (a sprite, a text, a clip, a controller...).
// Assets are shared: whoever uses one keeps a shared_ptr; a bundle that unloads drops its own.
class Asset {
public:
    explicit Asset(std::string name) : name_(std::move(name)) {}
    virtual ~Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;

    const std::string& Name() const { return name_; }

private:
    std::string name_;
};

// A text asset (tables, language texts, chat lines).
class TextAsset final : public Asset {
public:
    TextAsset(std::string name, std::string text) : Asset(std::move(name)), text_(std::move(text)) {}
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// A data record asset: a JSON document (configuration rows, tables).
class DataAsset final : public Asset {
public:
    DataAsset(std::string name, nlohmann::json data) : Asset(std::move(name)), data_(std::move(data)) {}
    const nlohmann::json& Data() const { return data_; }

private:
    nlohmann::json data_;
};

}  // namespace engine
