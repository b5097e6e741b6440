/* Runs a command and writes the peak resident memory of that command alone, in KiB, to a file. A
   benchmark cannot read it from the child it spawns itself: the child starts as a copy of the
   benchmark's own address space, whose size the kernel then counts as the child's peak. This small
   process forks the command from its own small one. Usage: kw-peak-rss <out-file> <command> [args...] */
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

int main(int argc, char** argv)
{
    if (argc < 3)
        return 2;
    pid_t const pid = fork();
    if (pid < 0)
        return 2;
    if (pid == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int status = 0;
    struct rusage usage;
    if (wait4(pid, &status, 0, &usage) != pid)
        return 2;
    FILE* out = fopen(argv[1], "w");
    if (out) {
        fprintf(out, "%ld\n", usage.ru_maxrss);
        fclose(out);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 2;
}
