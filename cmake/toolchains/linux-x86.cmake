# Linux on 32-bit x86 (i686), built by the host's g++ with -m32 against
# Debian's i386 libraries and run natively. Its floating point is the x87's:
# binary64 expressions are evaluated in double-extended registers
# (FLT_EVAL_METHOD 2), as a grader's plain 32-bit g++ -O2 evaluates them, so
# this target checks that no verdict leans on binary64 evaluation.
#
# The libraries are libc6-dev-i386, lib32stdc++-12-dev, lib32gcc-12-dev and
# linux-libc-dev-i386-cross, installed without their recommends: those bring
# gcc-multilib, which removes the aarch64 cross compiler.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR i686)

# The kernel's asm/ headers for i386 come from linux-libc-dev-i386-cross
# (gcc-multilib would link them into /usr/include), searched after every
# other folder, so that they stand in only for what the host lacks.
set(_x86_flags -m32 -idirafter /usr/i686-linux-gnu/include)
set(CMAKE_C_COMPILER gcc ${_x86_flags})
set(CMAKE_CXX_COMPILER g++ ${_x86_flags})

set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
