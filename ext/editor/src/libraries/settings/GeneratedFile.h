#pragma once

#include <QString>

#include <functional>

// Turns a generated name into a file of its own. The name generators of Settings reserve nothing, so
// two writers (say, two stabilization tasks of sources with the same base name) may be handed the
// same path; creating the file exclusively and asking the generator again when it already exists
// gives each writer its own file.
class GeneratedFile
{
public:
    GeneratedFile() = delete;

    // Creates an empty file at the first generated path that does not exist yet, creating its folder
    // when needed. Returns that path, or an empty text when no file could be created within attempts
    // (error, when given, then says why).
    static QString createExclusively(
        const std::function<QString()>& generate, int attempts = 100, QString* error = nullptr);
};
