#pragma once

#include <QString>

// A name as the lists and their tooltips show it: each character that would
// reorder the text around it (an override, an embedding, an isolate, a
// direction mark) is shown as its code, "\u202E", so that "abc\u202Egpj.lbm"
// cannot pass for "abcmbl.jpg".
QString VisibleText(const QString& name);
