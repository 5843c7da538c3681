// Catalogue records: constructors, destructors, sizes, texts.
#include "index/catalogue.h"
