#pragma once
// Every text label is set through these: they put the text in, give the label the font of the current
// language and scale it to fit its box. The fit box is the label's custom property text (user data):
// "width*height".
#include <string>

namespace engine {
class Label;
class Text;
}  // namespace engine

// Font for text in the current language: the west font for printable ASCII, else the language's own.
std::string languageFontFor(const std::string& text);

// Breaks text into lines (by characters or by words, as the current language is written); -1 puts
// everything on one line, 0 every character or word on a line of its own.
std::string breakLongString(const std::string& text, int lines);

void setLabelText(engine::Label* label, const std::string& text);
void setLabelTextById(engine::Label* label, int textId);
void setLabelTextStyled(engine::Label* label, const std::string& text, int lines);
void setLabelTextByIdStyled(engine::Label* label, int textId, int lines);
void setLabelTextByIdInBox(engine::Label* label, int textId, float width, float height);
void fitLabelToBox(engine::Label* label, float width, float height);
void applyLanguageFont(engine::Label* label);

// The same for the widget text of layouts.
void setLabelText(engine::Text* label, const std::string& text);
void setLabelTextById(engine::Text* label, int textId);
void setLabelTextStyled(engine::Text* label, const std::string& text, int lines);
void setLabelTextByIdStyled(engine::Text* label, int textId, int lines);
void setLabelTextByIdInBox(engine::Text* label, int textId, float width, float height);
void fitLabelToBox(engine::Text* label, float width, float height);
void applyLanguageFont(engine::Text* label);
