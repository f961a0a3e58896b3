#pragma once
// One item another program handed to the action: its attachments in order. An attachment names
// the type of what it carries and loads it on request, answering on a thread of its own choosing.
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ExtensionItem {
    // "public.plain-text" for text.
    static constexpr const char* plainTextType = "public.plain-text";

    struct Attachment {
        std::vector<std::string> typeIdentifiers;
        // Hands the loaded item to the completion: a string, or none for anything else (a URL,
        // data, an error).
        std::function<void(std::function<void(std::optional<std::string>)>)> loadItem;

        bool conformsTo(const std::string& type) const {
            for (const auto& t : typeIdentifiers)
                if (t == type) return true;
            return false;
        }
        // An attachment that answers with the text at once.
        static Attachment text(std::string s) {
            return {{plainTextType}, [s = std::move(s)](auto done) { done(s); }};
        }
    };

    std::vector<Attachment> attachments;
};
