// Preloaded into tst_faults by CTest (tst_faults_failedsync): every fsync()
// and fdatasync() fails with EIO, as when the write-back to a network share
// or a failing disk fails after every write seemed to succeed.
#include <cerrno>

extern "C" {

int fsync(int)
{
    errno = EIO;
    return -1;
}

int fdatasync(int)
{
    errno = EIO;
    return -1;
}

} // extern "C"
