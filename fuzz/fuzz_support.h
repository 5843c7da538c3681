// What the fuzz targets share: a quiet log, the input of a run as a file for
// the readers that open a path, and a scratch directory.
//
// Ownership: each object owns its descriptor or directory and removes it
// when it goes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// The log and the error stream that the readers are given: /dev/null, as
// every refused input logs a line.
FILE *fuzz_null_stream();
void fuzz_quiet_log();

// The input as a string, ended where the readers of C strings end it.
std::string fuzz_text(const uint8_t *data, size_t size);

// An anonymous file (memfd) that each run rewrites; path() opens it anew.
class fuzz_input_file {
public:
    fuzz_input_file();
    ~fuzz_input_file();
    fuzz_input_file(const fuzz_input_file &) = delete;
    fuzz_input_file &operator=(const fuzz_input_file &) = delete;

    // The whole file becomes the bytes; it aborts when that fails, as a run
    // that read something else would prove nothing.
    void write(const uint8_t *data, size_t size);
    const char *path() const { return path_.c_str(); }

private:
    int fd_;
    std::string path_;
};

// A new directory under $TMPDIR (or /tmp); empty() takes everything out of it.
class fuzz_scratch_dir {
public:
    fuzz_scratch_dir();
    ~fuzz_scratch_dir();
    fuzz_scratch_dir(const fuzz_scratch_dir &) = delete;
    fuzz_scratch_dir &operator=(const fuzz_scratch_dir &) = delete;

    void empty();
    const std::string &path() const { return path_; }

private:
    std::string path_;
};

// The working directory is dir for the life of the object, then the one
// before it again.
class fuzz_working_dir {
public:
    explicit fuzz_working_dir(const std::string &dir);
    ~fuzz_working_dir();
    fuzz_working_dir(const fuzz_working_dir &) = delete;
    fuzz_working_dir &operator=(const fuzz_working_dir &) = delete;

private:
    int previous_;
};

// Writes the bytes to path, whole, or aborts.
void fuzz_write_file(const std::string &path, const uint8_t *data, size_t size);

// Stops the run with a message when a property of a reader does not hold;
// libFuzzer keeps the input that did it.
[[noreturn]] void fuzz_fail(const char *what);
