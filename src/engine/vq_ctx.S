# Stack switch for the engine's tasks (x86-64 System V).
#
# void gh_ctx_swap(void** save_sp, void* load_sp)
#   Pushes the callee-saved registers and the SSE/x87 control words on the
#   current stack, stores the stack pointer in *save_sp, loads load_sp and
#   pops the same frame from there. No signal mask, no system call.
#
# A fresh context is made by gh_ctx_make (vq_sys.cpp): its frame returns
# into gh_ctx_start with the entry function in r12 and its argument in r13.

        .text
        .globl  gh_ctx_swap
        .type   gh_ctx_swap, @function
        .p2align 4
gh_ctx_swap:
        pushq   %rbp
        pushq   %rbx
        pushq   %r12
        pushq   %r13
        pushq   %r14
        pushq   %r15
        subq    $8, %rsp
        stmxcsr (%rsp)
        fnstcw  4(%rsp)
        movq    %rsp, (%rdi)
        movq    %rsi, %rsp
        ldmxcsr (%rsp)
        fldcw   4(%rsp)
        addq    $8, %rsp
        popq    %r15
        popq    %r14
        popq    %r13
        popq    %r12
        popq    %rbx
        popq    %rbp
        ret
        .size   gh_ctx_swap, .-gh_ctx_swap

        .globl  gh_ctx_start
        .type   gh_ctx_start, @function
        .p2align 4
gh_ctx_start:
        movq    %r13, %rdi
        callq   *%r12
        ud2                     # the entry function never returns
        .size   gh_ctx_start, .-gh_ctx_start

        .section .note.GNU-stack,"",@progbits
