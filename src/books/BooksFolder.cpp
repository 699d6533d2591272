#include "books/BooksFolder.h"

namespace modColoringbook {
QString BookFolder;
} // namespace modColoringbook
