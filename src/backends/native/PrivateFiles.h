#pragma once
#include <string>
#include <string_view>

namespace backends::native {

// The data folder holds one player's progress: the folder is made 0700 and its files 0600
// whatever the umask, and nothing in it is opened through a symbolic link (a link planted there
// must not make the game write, or truncate, a file elsewhere).

// Creates `dir` and its missing parents; every folder made here gets mode 0700 (a parent made
// for a nested data folder is as private as the folder). False with `error` set.
bool MakePrivateFolder(const std::string& dir, std::string& error);

// The folder's path with every symbolic link on the way to it resolved: links above the data
// folder, and the folder itself, are the user's (a home on another disk, a dotfile manager).
// Only what lies inside it is held to the no-link rule. Empty with `error` set.
std::string ResolveFolder(const std::string& dir, std::string& error);

// A folder inside the data folder (crash reports): made 0700, one of ours found wider is
// narrowed, and a symbolic link standing in its place is refused. False with `error` set.
bool MakePrivateSubfolder(const std::string& dir, std::string& error);

// open(2) with O_NOFOLLOW and O_CLOEXEC added; a file made here (or one of ours found wider)
// is set to 0600. -1 with errno set, ELOOP for a symbolic link.
int OpenPrivateFile(const std::string& path, int flags);

// True when `path` is a symbolic link (a missing path is not).
bool IsSymlink(const std::string& path);

// Whether this process may create and replace files in `dir` (and write `file` if it exists).
bool CanWriteIn(const std::string& dir, const std::string& file);

// A text file written whole line by whole line: a line that cannot be written in full (a full
// disk) is cut off again, so the file keeps every line written before and never a torn one; the
// next line is tried afresh. Not thread-safe.
class LineFile {
 public:
  enum class Mode {
    Append,  // add to what the file holds
    Fresh,   // this run's lines replace the file's, but only once the first of them is written
  };
  LineFile() = default;
  ~LineFile();
  LineFile(const LineFile&) = delete;
  LineFile& operator=(const LineFile&) = delete;

  // False with `error` set when the file cannot be opened (a symbolic link is refused).
  bool Open(const std::string& path, Mode mode, std::string& error);
  bool is_open() const { return fd_ >= 0; }
  // False (and `error` set) when the line could not be written whole; the file is as before.
  bool Append(std::string_view line, std::string& error);
  const std::string& path() const { return path_; }

 private:
  void Close();
  std::string path_;     // where the lines end up
  std::string writing_;  // the file written now (path_, or its ".new" until the first line)
  int fd_ = -1;
  long long size_ = 0;
};

}  // namespace backends::native

namespace backends::native {

// Headless runs play on a fresh temporary data folder, removed at exit. One killed before its
// exit leaves its folder behind, so each folder names its owner (process id and start time) and
// a later run removes those whose owner is gone.
inline constexpr std::string_view kTemporaryFolderPrefix = "pocket-puzzles-";

// Makes `<root>/pocket-puzzles-XXXXXX` (0700) with its owner file; empty with `error` set.
std::string MakeTemporaryDataFolder(const std::string& root, std::string& error);
// Removes this user's temporary data folders under `root` whose owner process is gone; returns
// how many. Folders without an owner file, or of another user, are left alone.
int RemoveStaleTemporaryDataFolders(const std::string& root);

}  // namespace backends::native
