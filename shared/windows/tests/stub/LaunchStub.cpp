// A stand-in for a program that another program starts: it appends one line to "<its own path>.calls"
// ("RUN", then each argument after a TAB, with TAB, CR, LF and "\" escaped) and ends with the exit
// code in KORVANA_STUB_EXIT (default 0). Tests copy it under the names of the programs they expect.
#include <fcntl.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  char self[PATH_MAX];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return 3;
  self[n] = '\0';
  std::string line = "RUN";
  for (int i = 1; i < argc; ++i) {
    line += '\t';
    for (const char* p = argv[i]; *p; ++p) {
      switch (*p) {
        case '\t': line += "\\t"; break;
        case '\r': line += "\\r"; break;
        case '\n': line += "\\n"; break;
        case '\\': line += "\\\\"; break;
        default: line += *p;
      }
    }
  }
  line += '\n';
  const std::string record = std::string(self) + ".calls";
  const int fd = open(record.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  if (fd < 0) return 4;
  const bool whole = write(fd, line.data(), line.size()) == static_cast<ssize_t>(line.size());
  close(fd);
  if (!whole) return 5;
  const char* code = getenv("KORVANA_STUB_EXIT");
  return code ? atoi(code) : 0;
}
