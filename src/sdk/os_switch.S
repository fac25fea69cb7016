// Stack switch of the OS stand-in's game threads (x86-64 System V).
//
// void os_stack_switch(void** save_sp, void* new_sp)
//   Saves the callee-saved registers and the x87/SSE control words on the
//   current stack, stores the stack pointer in *save_sp, loads new_sp and
//   restores the same frame from there. A fresh stack is prepared by
//   os_stack_prepare (os_thread.cpp) so that the restore "returns" into its
//   entry function.
    .text
    .globl os_stack_switch
    .type os_stack_switch, @function
os_stack_switch:
    .cfi_startproc
    pushq %rbp
    pushq %rbx
    pushq %r12
    pushq %r13
    pushq %r14
    pushq %r15
    subq $8, %rsp
    stmxcsr (%rsp)
    fnstcw 4(%rsp)
    movq %rsp, (%rdi)
    movq %rsi, %rsp
    ldmxcsr (%rsp)
    fldcw 4(%rsp)
    addq $8, %rsp
    popq %r15
    popq %r14
    popq %r13
    popq %r12
    popq %rbx
    popq %rbp
    ret
    .cfi_endproc
    .size os_stack_switch, .-os_stack_switch

    .section .note.GNU-stack,"",@progbits
