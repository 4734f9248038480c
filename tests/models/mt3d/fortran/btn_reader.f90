! Reads a basic transport file from standard input with the FORTRAN edit
! formats the transport models use, and prints every value it read, one
! item a line, so that a test can compare them with the model written.
program btn_reader
  implicit none
  character(len=80) :: heading
  character(len=4) :: units(3)
  logical :: trnop(10), savucn, chkmas
  integer :: nlay, nrow, ncol, nper, ncomp, mcomp
  integer :: i, j, k, s, n, p, nprs, nobs, nstp, mxstrn, kobs, iobs, jobs
  integer :: ifmt(4)
  integer, allocatable :: laycon(:), ia(:, :)
  double precision, allocatable :: v(:), a(:, :), timprs(:)
  double precision :: cinact, perlen, tsmult, dt0

  read (5, '(A80)') heading
  write (*, '(A,A)') 'heading1 ', trim(heading)
  read (5, '(A80)') heading
  write (*, '(A,A)') 'heading2 ', trim(heading)
  read (5, '(6I10)') nlay, nrow, ncol, nper, ncomp, mcomp
  write (*, '(A,6(1X,I0))') 'counts', nlay, nrow, ncol, nper, ncomp, mcomp
  read (5, '(3A4)') units
  write (*, '(A,3A4,A)') 'units |', units, '|'
  read (5, '(10L2)') trnop
  write (*, '(A,10L2)') 'trnop', trnop
  allocate (laycon(nlay), ia(ncol, nrow), v(max(nrow, ncol)), a(ncol, nrow))
  read (5, '(40I2)') laycon
  do k = 1, nlay
    write (*, '(A,1X,I0,1X,I0)') 'laycon', k, laycon(k)
  end do
  call read1d(ncol, v)
  do j = 1, ncol
    write (*, '(A,1X,I0,1X,ES24.16E3)') 'delr', j, v(j)
  end do
  call read1d(nrow, v)
  do i = 1, nrow
    write (*, '(A,1X,I0,1X,ES24.16E3)') 'delc', i, v(i)
  end do
  call read2d(nrow, ncol, a)
  call print2d('htop', 0, 1, nrow, ncol, a)
  do k = 1, nlay
    call read2d(nrow, ncol, a)
    call print2d('dz', 0, k, nrow, ncol, a)
  end do
  do k = 1, nlay
    call read2d(nrow, ncol, a)
    call print2d('prsity', 0, k, nrow, ncol, a)
  end do
  do k = 1, nlay
    call readint(nrow, ncol, ia)
    do i = 1, nrow
      do j = 1, ncol
        write (*, '(A,3(1X,I0),1X,I0)') 'icbund', k, i, j, ia(j, i)
      end do
    end do
  end do
  do s = 1, ncomp
    do k = 1, nlay
      call read2d(nrow, ncol, a)
      call print2d('sconc', s, k, nrow, ncol, a)
    end do
  end do
  read (5, '(F10.0)') cinact
  write (*, '(A,1X,ES24.16E3)') 'cinact', cinact
  read (5, '(4I10,L10)') ifmt, savucn
  write (*, '(A,4(1X,I0),L2)') 'ifmt', ifmt, savucn
  read (5, '(I10)') nprs
  write (*, '(A,1X,I0)') 'nprs', nprs
  if (nprs > 0) then
    allocate (timprs(nprs))
    read (5, '(8F10.0)') timprs
    do n = 1, nprs
      write (*, '(A,1X,I0,1X,ES24.16E3)') 'timprs', n, timprs(n)
    end do
  end if
  read (5, '(I10)') nobs
  write (*, '(A,1X,I0)') 'nobs', nobs
  do n = 1, nobs
    read (5, '(3I10)') kobs, iobs, jobs
  end do
  read (5, '(L10)') chkmas
  write (*, '(A,L2)') 'chkmas', chkmas
  do p = 1, nper
    read (5, '(F10.0,I10,F10.0)') perlen, nstp, tsmult
    write (*, '(A,1X,I0,1X,ES24.16E3,1X,I0,1X,ES24.16E3)') 'period', p, perlen, nstp, tsmult
    read (5, '(F10.0,I10,2F10.0)') dt0, mxstrn
    write (*, '(A,1X,I0,1X,ES24.16E3,1X,I0)') 'steps', p, dt0, mxstrn
  end do
  ! The program's arrays go back before it ends (a leak checker watches).
  deallocate (laycon, ia, v, a)
  if (allocated(timprs)) deallocate (timprs)

contains

  ! A 1D real array: a constant, or values in FMTIN times CNSTNT.
  subroutine read1d(count, values)
    integer, intent(in) :: count
    double precision, intent(out) :: values(:)
    integer :: iread, iprn, m
    double precision :: cnstnt
    character(len=20) :: fmtin
    read (5, '(I10,F10.0,A20,I10)') iread, cnstnt, fmtin, iprn
    if (iread == 0) then
      values(1:count) = cnstnt
    else
      read (5, adjustl(fmtin)) (values(m), m = 1, count)
      if (cnstnt /= 0.0d0) values(1:count) = values(1:count) * cnstnt
    end if
  end subroutine read1d

  ! A 2D real layer: each row starts a new record.
  subroutine read2d(rows, cols, values)
    integer, intent(in) :: rows, cols
    double precision, intent(out) :: values(:, :)
    integer :: iread, iprn, r, c
    double precision :: cnstnt
    character(len=20) :: fmtin
    read (5, '(I10,F10.0,A20,I10)') iread, cnstnt, fmtin, iprn
    if (iread == 0) then
      values(1:cols, 1:rows) = cnstnt
    else
      do r = 1, rows
        read (5, adjustl(fmtin)) (values(c, r), c = 1, cols)
      end do
      if (cnstnt /= 0.0d0) values(1:cols, 1:rows) = values(1:cols, 1:rows) * cnstnt
    end if
  end subroutine read2d

  subroutine readint(rows, cols, values)
    integer, intent(in) :: rows, cols
    integer, intent(out) :: values(:, :)
    integer :: iread, icnst, iprn, r, c
    character(len=20) :: fmtin
    read (5, '(I10,I10,A20,I10)') iread, icnst, fmtin, iprn
    if (iread == 0) then
      values(1:cols, 1:rows) = icnst
    else
      do r = 1, rows
        read (5, adjustl(fmtin)) (values(c, r), c = 1, cols)
      end do
      if (icnst /= 0) values(1:cols, 1:rows) = values(1:cols, 1:rows) * icnst
    end if
  end subroutine readint

  subroutine print2d(name, species, layer, rows, cols, values)
    character(len=*), intent(in) :: name
    integer, intent(in) :: species, layer, rows, cols
    double precision, intent(in) :: values(:, :)
    integer :: r, c
    do r = 1, rows
      do c = 1, cols
        if (species > 0) then
          write (*, '(A,4(1X,I0),1X,ES24.16E3)') name, species, layer, r, c, values(c, r)
        else
          write (*, '(A,3(1X,I0),1X,ES24.16E3)') name, layer, r, c, values(c, r)
        end if
      end do
    end do
  end subroutine print2d

end program btn_reader
