#pragma once
// Single-instance guard of the windowed programs.
//
// The record is 8 bytes of POSIX shared memory, one per login session and program:
// "/korvana-<uid>-<session>-<name>", where <session> is a hash of the session's runtime folder
// ($XDG_RUNTIME_DIR), or "/korvana-<uid>-<name>" where that is unset. Two sessions of one user (two
// displays, two test runs with their own runtime folders) never see each other's instances.
//
// offset 0 the window handle (uint32) of the instance that registered last, 0 = none; offset 4 the
// signed 32-bit count of registered instances. A fresh record is all zeros.
//
// Locks (open-file-description locks on the shared-memory object, released by the kernel when the
// holder ends, crash included): byte 0 serialises the test-and-update of starting processes; byte 1
// is held shared by every process that has the record open; byte 2 is held shared by every process
// that registered. A record that nobody else holds open is treated as fresh (zeroed), and a count
// that no live registered process stands behind is reset, so a crashed first instance never blocks
// a later start. The last process to close the record removes the shared-memory object. A holder of
// the byte-0 lock that is stopped (debugger, SIGSTOP) delays other starts by two seconds at most;
// they then go on without that lock.
//
// The "window handle" of a process is its process id (ApplicationWindowHandle()). A start that finds
// another instance sends "raise" over the local socket of that handle (see SingleInstanceGuard.h) and
// does not pass its arguments on.
//
// All calls are for the GUI thread of one process (no internal locking between threads).
#include <QString>
#include <cstdint>
#include <memory>
#include <system_error>

namespace korvana {

using InstanceWindowHandle = std::uint32_t;

struct SingleInstanceRecord {
  InstanceWindowHandle windowHandle = 0;
  std::int32_t instanceCount = 0;
};

// This process's window handle stand-in: its process id.
InstanceWindowHandle ApplicationWindowHandle();

// What scopes the records of this process: "<uid>-<16 hex digits of SHA-256 of the canonical
// runtime folder>" when XDG_RUNTIME_DIR is an absolute path, else "<uid>". Read at each call.
QString InstanceSessionScope();

// The shared-memory object name for a single-instance name: every "\" and "/" becomes "_", a leading
// "/korvana-" and the session scope are prefixed; over-long names are shortened with a hash.
QString InstanceRecordShmName(const QString& name);

// Sends "raise" to the process that registered handle under name; false when nobody listens.
bool SendRaiseRequest(const QString& name, InstanceWindowHandle handle);

// One process's hold on a record. The process-wide guard below uses one; tests may create several in
// one process (each behaves as its own process, since the locks belong to the open object).
class InstanceRecordSession {
 public:
  InstanceRecordSession();
  ~InstanceRecordSession();  // Release()
  InstanceRecordSession(const InstanceRecordSession&) = delete;
  InstanceRecordSession& operator=(const InstanceRecordSession&) = delete;

  // True when another instance holds the record at limit (the caller must end at once; a raise was
  // sent when a handle is stored); false when this session registered. Throws std::system_error
  // when the shared memory cannot be created, locked or mapped. Call once per session.
  bool Check(InstanceWindowHandle handle, const QString& name, std::int32_t limit, bool sendRaise = true);

  // Undoes the registration (count - 1, handle cleared when still ours), unmaps and closes. Safe to
  // call more than once and without Check.
  void Release();

  bool registered() const;
  bool isOpen() const;
  QString name() const;

 private:
  struct State;
  std::unique_ptr<State> d_;
};

// The process-wide guard. CheckPreviousInstance also arranges that ReleaseInstanceRecord runs at
// process exit (also in a process that found another instance).
bool CheckPreviousInstance(InstanceWindowHandle handle, const QString& name, std::int32_t limit);
void ReleaseInstanceRecord();
// Whether this process registered through CheckPreviousInstance, and under which name.
bool ThisProcessRegistered();
QString ThisProcessInstanceName();

// Reads the record of name without creating, locking or registering anything; false when no record
// exists. live receives whether any process holds the record open.
bool ReadInstanceRecord(const QString& name, SingleInstanceRecord* record, bool* live = nullptr);

}  // namespace korvana
