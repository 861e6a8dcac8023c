/*
 * Forks a child that locks itself down before running the body, and turns the way the child ended
 * into true or a reason.
 */
#include "nosyscall.h"

#include <linux/seccomp.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

namespace kwhost {

bool runsWithoutSystemCalls (const std::function<void ()>& warmUp,
                             const std::function<void ()>& body, std::string& why)
{
	pid_t child = fork ();
	if (child < 0)
	{
		why = std::string ("fork failed: ") + std::strerror (errno);
		return false;
	}
	if (child == 0)
	{
		// Runs before the lock, so first-time work such as lazy symbol binding can still make
		// system calls.
		warmUp ();
		// Status 3 tells the parent that the mode was refused, not that the body failed.
		if (prctl (PR_SET_SECCOMP, SECCOMP_MODE_STRICT) != 0)
			syscall (SYS_exit, 3);
		body ();
		// exit_group is not allowed in strict mode; exit is.
		syscall (SYS_exit, 0);
		_exit (4);
	}
	int status = 0;
	// A signal may interrupt the wait, which is then simply repeated.
	while (waitpid (child, &status, 0) < 0)
		if (errno != EINTR)
		{
			why = std::string ("waitpid failed: ") + std::strerror (errno);
			return false;
		}
	if (WIFEXITED (status) && WEXITSTATUS (status) == 0)
		return true;
	if (WIFSIGNALED (status))
		why = std::string ("the body was stopped by signal ") + std::to_string (WTERMSIG (status)) +
		      (WTERMSIG (status) == SIGKILL ? " (a forbidden system call)" : "");
	else if (WIFEXITED (status) && WEXITSTATUS (status) == 3)
		why = "strict secure-computing mode is not available";
	else
		why = "the child ended with status " + std::to_string (WIFEXITED (status) ? WEXITSTATUS (status) : -1);
	return false;
}

} // namespace kwhost
