/*
 * Gives the reader interface's virtual destructor its one out-of-line definition.
 */
#include "songinforeader.h"

SongInfoReader::~SongInfoReader() = default;
