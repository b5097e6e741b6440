#pragma once

// The archive's content types, for headers that only pass them by pointer.
namespace Types {
class String;
class Image;
class Blob;
} // namespace Types
