// The repository index read as the program reads it: format version, schema,
// walk and order.
#include "fuzz_support.h"
#include "index/index_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static fuzz_input_file input;
    fuzz_quiet_log();
    input.write(data, size);
    if (ptr_vector_t *versions = index_load(input.path(), fuzz_null_stream()))
        vec_free(versions, index_version_free);
    return 0;
}
