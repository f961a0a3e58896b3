/*
 * Draws an entry in its colour: the size becomes the font's point size for a text, but a square
 * frame for an outline.
 */
#include "packages/confetti/ConfettiPieceShape.hpp"

#include "platform/declarative/Font.hpp"
#include "platform/declarative/Text.hpp"

declarative::AnyView ConfettiPieceShape::view() const {
    if (const auto* t = type.textValue())
        return declarative::Text::verbatim(*t).font(declarative::Font::system(size)).foregroundColor(color);
    return type.view().foregroundColor(color).frame(size, size);
}
