! Reads a basic transport file from standard input with the FORTRAN edit
! formats the transport models use, and prints every value it read, one
! item a line, so that a test can compare them with the model written.
! With arguments it reads another package file instead:
!   btn_reader KIND NLAY NROW NCOL NPER NCOMP MCOMP
! KIND adv, dsp, ssm, rct (the MT3D form) or rt3d.
program btn_reader
  implicit none
  character(len=8) :: kind
  character(len=80) :: heading
  character(len=4) :: units(3)
  logical :: trnop(10), savucn, chkmas
  integer :: nlay, nrow, ncol, nper, ncomp, mcomp
  integer :: i, j, k, s, n, p, nprs, nobs, nstp, mxstrn, kobs, iobs, jobs
  integer :: ifmt(4)
  integer, allocatable :: laycon(:), ia(:, :)
  double precision, allocatable :: v(:), a(:, :), timprs(:)
  double precision :: cinact, perlen, tsmult, dt0

  kind = ' '
  if (command_argument_count() >= 7) then
    call get_command_argument(1, kind)
    call intarg(2, nlay)
    call intarg(3, nrow)
    call intarg(4, ncol)
    call intarg(5, nper)
    call intarg(6, ncomp)
    call intarg(7, mcomp)
    call package(kind)
    stop
  end if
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

  subroutine intarg(n, value)
    integer, intent(in) :: n
    integer, intent(out) :: value
    character(len=16) :: text
    call get_command_argument(n, text)
    read (text, *) value
  end subroutine intarg

  ! The other package files, their records in the transport model's own
  ! edit formats; species values and RT3D numbers list-directed.
  subroutine package(kind)
    character(len=*), intent(in) :: kind
    integer :: mixelm, mxpart, itrack, nplane, npl, nph, npmin, npmax, interp, nlsink, npsink
    integer :: mxss, incrch, incevt, nss, kss, iss, jss, itype, isothm, ireact, ncrxn, nvrxn, isolve, q
    logical :: flags(6)
    double precision :: percel, wd, dceps, srmult, dchmoc, css, atol, rtol, value
    double precision, allocatable :: w(:), a2(:, :), cssms(:)
    allocate (w(max(nlay, 1)), a2(ncol, nrow), cssms(max(mcomp, 1)))
    select case (trim(kind))
    case ('adv')
      read (5, '(I10,F10.0,I10)') mixelm, percel, mxpart
      write (*, '(A,1X,I0,1X,ES24.16E3,1X,I0)') 'adv1', mixelm, percel, mxpart
      if (mixelm /= 0) then
        read (5, '(I10,F10.0)') itrack, wd
        write (*, '(A,1X,I0,1X,ES24.16E3)') 'adv2', itrack, wd
      end if
      if (mixelm == 1 .or. mixelm == 3) then
        read (5, '(F10.0,5I10,F10.0)') dceps, nplane, npl, nph, npmin, npmax, srmult
        write (*, '(A,1X,ES24.16E3,5(1X,I0),1X,ES24.16E3)') 'adv3', dceps, nplane, npl, nph, npmin, npmax, srmult
      end if
      if (mixelm == 2 .or. mixelm == 3) then
        read (5, '(3I10)') interp, nlsink, npsink
        write (*, '(A,3(1X,I0))') 'adv4', interp, nlsink, npsink
      end if
      if (mixelm == 3) then
        read (5, '(F10.0)') dchmoc
        write (*, '(A,1X,ES24.16E3)') 'adv5', dchmoc
      end if
    case ('dsp')
      do k = 1, nlay
        call read2d(nrow, ncol, a2)
        call print2d('al', 0, k, nrow, ncol, a2)
      end do
      call read1d(nlay, w)
      call print1d('trpt', 0, nlay, w)
      call read1d(nlay, w)
      call print1d('trpv', 0, nlay, w)
      call read1d(nlay, w)
      call print1d('dmcoef', 0, nlay, w)
    case ('ssm')
      read (5, '(6L2)') flags
      write (*, '(A,6L2)') 'flags', flags
      read (5, '(I10)') mxss
      write (*, '(A,1X,I0)') 'mxss', mxss
      do p = 1, nper
        if (flags(3)) then
          read (5, '(I10)') incrch
          write (*, '(A,2(1X,I0))') 'incrch', p, incrch
          if (incrch >= 0) then
            do s = 1, mcomp
              call read2d(nrow, ncol, a2)
              call print2d('crch', s, p, nrow, ncol, a2)
            end do
          end if
        end if
        if (flags(4)) then
          read (5, '(I10)') incevt
          write (*, '(A,2(1X,I0))') 'incevt', p, incevt
          if (incevt >= 0) then
            do s = 1, mcomp
              call read2d(nrow, ncol, a2)
              call print2d('cevt', s, p, nrow, ncol, a2)
            end do
          end if
        end if
        read (5, '(I10)') nss
        write (*, '(A,2(1X,I0))') 'nss', p, nss
        do n = 1, nss
          read (5, '(3I10,F10.0,I10)') kss, iss, jss, css, itype
          backspace (5)
          read (5, *) kss, iss, jss, css, itype, (cssms(s), s = 1, mcomp)
          write (*, '(A,5(1X,I0),1X,ES24.16E3)', advance='no') 'point', p, n, kss, iss, jss, css
          write (*, '(1X,I0,10(1X,ES24.16E3))') itype, (cssms(s), s = 1, mcomp)
        end do
      end do
    case ('rct')
      read (5, '(2I10)') isothm, ireact
      write (*, '(A,2(1X,I0))') 'rct', isothm, ireact
      if (isothm > 0) then
        call read1d(nlay, w)
        call print1d('rhob', 0, nlay, w)
        call read1d(nlay, w)
        call print1d('sp1', 0, nlay, w)
        call read1d(nlay, w)
        call print1d('sp2', 0, nlay, w)
      end if
      if (ireact > 0) then
        call read1d(nlay, w)
        call print1d('rc1', 0, nlay, w)
        call read1d(nlay, w)
        call print1d('rc2', 0, nlay, w)
      end if
    case ('rt3d')
      read (5, '(5I10)') isothm, ireact, ncrxn, nvrxn, isolve
      write (*, '(A,5(1X,I0))') 'rt3d', isothm, ireact, ncrxn, nvrxn, isolve
      call read1d(nlay, w)
      call print1d('rhob', 0, nlay, w)
      if (isothm > 0) then
        do s = 1, mcomp
          call read1d(nlay, w)
          call print1d('sp1', s, nlay, w)
        end do
        do s = 1, mcomp
          call read1d(nlay, w)
          call print1d('sp2', s, nlay, w)
        end do
      end if
      if (isolve > 0) then
        do s = 1, ncomp
          read (5, *) atol, rtol
          write (*, '(A,1X,I0,2(1X,ES24.16E3))') 'tolerance', s, atol, rtol
        end do
      end if
      do q = 1, ncrxn
        read (5, *) value
        write (*, '(A,1X,I0,1X,ES24.16E3)') 'constant', q, value
      end do
      do q = 1, nvrxn
        do k = 1, nlay
          call read2d(nrow, ncol, a2)
          call print2d('variable', q, k, nrow, ncol, a2)
        end do
      end do
    end select
    deallocate (w, a2, cssms)
  end subroutine package

  subroutine print1d(name, species, count, values)
    character(len=*), intent(in) :: name
    integer, intent(in) :: species, count
    double precision, intent(in) :: values(:)
    integer :: m
    do m = 1, count
      write (*, '(A,2(1X,I0),1X,ES24.16E3)') name, species, m, values(m)
    end do
  end subroutine print1d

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
      if (abs(cnstnt) > 0.0d0) values(1:count) = values(1:count) * cnstnt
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
      if (abs(cnstnt) > 0.0d0) values(1:cols, 1:rows) = values(1:cols, 1:rows) * cnstnt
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
