! Reads what the FORTRAN layer writes the way FORTRAN programs read it.
!
! Standard input starts with a mode line:
!   FIELDS: then records of two lines: "width expected tolerance" (list
!     directed) and the field, read with (Fw.0); prints the number of
!     fields that did not read back within the tolerance, and the first
!     few of them.
!   REAL nrow ncol / INT nrow ncol: then one layer array as a model file
!     holds it, read as a flow model reads a real or integer layer: the
!     control line (I10,F10.0,A20,I10), a constant or the rows read with
!     the format of the control line; prints the values row by row, each
!     times the multiplier for reals.
program fortran_reader
  implicit none
  character(len=16) :: mode
  character(len=80) :: first
  integer :: nrow, ncol
  read (5, '(A)') first
  read (first, *) mode
  if (mode == 'FIELDS') then
    call fields()
  else
    read (first, *) mode, nrow, ncol
    call layer(mode, nrow, ncol)
  end if
contains
  subroutine fields()
    integer :: w, ios, bad, total
    double precision :: x, tol, v
    character(len=16) :: fmt
    character(len=64) :: text
    bad = 0
    total = 0
    do
      read (5, *, iostat=ios) w, x, tol
      if (ios /= 0) exit
      read (5, '(A)', iostat=ios) text
      if (ios /= 0) exit
      write (fmt, '(A,I0,A)') '(F', w, '.0)'
      read (text(1:w), fmt, iostat=ios) v
      total = total + 1
      if (ios /= 0 .or. abs(v - x) > tol) then
        bad = bad + 1
        if (bad <= 5) write (6, '(A,A,A,ES25.17)') 'bad "', text(1:w), '" ', x
      end if
    end do
    write (6, '(A,I0,A,I0)') 'checked ', total, ' bad ', bad
  end subroutine fields

  subroutine layer(mode, nrow, ncol)
    character(len=*), intent(in) :: mode
    integer, intent(in) :: nrow, ncol
    integer :: locat, iprn, i, j
    double precision :: cnstnt
    character(len=20) :: fmtin
    double precision, allocatable :: a(:, :)
    integer, allocatable :: ia(:, :)
    allocate (a(ncol, nrow), ia(ncol, nrow))
    read (5, '(I10,F10.0,A20,I10)') locat, cnstnt, fmtin, iprn
    if (mode == 'INT') then
      if (locat == 0) then
        ia = int(cnstnt)
      else
        do i = 1, nrow
          read (5, fmtin) (ia(j, i), j = 1, ncol)
        end do
        ia = ia * int(cnstnt)
      end if
      do i = 1, nrow
        do j = 1, ncol
          write (6, '(I0)') ia(j, i)
        end do
      end do
    else
      if (locat == 0) then
        a = cnstnt
      else
        do i = 1, nrow
          read (5, fmtin) (a(j, i), j = 1, ncol)
        end do
        if (abs(cnstnt) > 0d0) a = a * cnstnt
      end if
      do i = 1, nrow
        do j = 1, ncol
          write (6, '(ES25.17)') a(j, i)
        end do
      end do
    end if
  end subroutine layer
end program fortran_reader
