! Reads a basic, output control or BCF package file from standard input the
! way the flow model reads one, with the FORTRAN formats of its layout, and
! prints every number it read, one to a line, in file order.
!
! Arguments: BAS; OC nlay steps; BCF form nlay nrow ncol iss. Layer arrays
! whose values follow in the file (any non-zero LOCAT) are read from
! standard input with the format of their control line; reals are printed
! times their multiplier.
program package_reader
  implicit none
  character(len=16) :: kind, arg
  integer :: nlay, nrow, ncol, nper, itmuni, iunit(24), iapart, istrt, k, p, nstp
  integer :: steps, s, incode, flags(4), lines, form, iss, ibcfcb, iwdflg, iwetit, ihdwet, l
  integer, allocatable :: laycon(:)
  real :: hnoflo, perlen, tsmult, hdry, wetfct
  character(len=80) :: heading
  call get_command_argument(1, kind)
  select case (trim(kind))
  case ('BAS')
    read (5, '(20A4)') heading
    read (5, '(20A4)') heading
    read (5, '(5I10)') nlay, nrow, ncol, nper, itmuni
    call put_i(nlay); call put_i(nrow); call put_i(ncol); call put_i(nper); call put_i(itmuni)
    read (5, '(24I3)') iunit
    do k = 1, 24
      call put_i(iunit(k))
    end do
    read (5, '(2I10)') iapart, istrt
    call put_i(iapart); call put_i(istrt)
    do k = 1, nlay
      call u2dint(nrow, ncol)
    end do
    read (5, '(F10.0)') hnoflo
    call put_r(dble(hnoflo))
    do k = 1, nlay
      call u2drel(nrow, ncol)
    end do
    do p = 1, nper
      read (5, '(F10.0,I10,F10.0)') perlen, nstp, tsmult
      call put_r(dble(perlen)); call put_i(nstp); call put_r(dble(tsmult))
    end do
  case ('OC')
    call get_command_argument(2, arg)
    read (arg, *) nlay
    call get_command_argument(3, arg)
    read (arg, *) steps
    read (5, '(4I10)') flags
    call put_flags(flags)
    do s = 1, steps
      read (5, '(4I10)') incode, flags(2:4)
      flags(1) = incode
      call put_flags(flags)
      lines = 0
      if (incode == 0) lines = 1
      if (incode > 0) lines = nlay
      do l = 1, lines
        read (5, '(4I10)') flags
        call put_flags(flags)
      end do
    end do
  case ('BCF')
    call get_command_argument(2, arg)
    read (arg, *) form
    call get_command_argument(3, arg)
    read (arg, *) nlay
    call get_command_argument(4, arg)
    read (arg, *) nrow
    call get_command_argument(5, arg)
    read (arg, *) ncol
    iwdflg = 0
    if (form == 1) then
      read (5, '(2I10)') iss, ibcfcb
      call put_i(iss); call put_i(ibcfcb)
    else
      read (5, '(2I10,F10.0,I10,F10.0,2I10)') iss, ibcfcb, hdry, iwdflg, wetfct, iwetit, ihdwet
      call put_i(iss); call put_i(ibcfcb); call put_r(dble(hdry)); call put_i(iwdflg)
      call put_r(dble(wetfct)); call put_i(iwetit); call put_i(ihdwet)
    end if
    allocate (laycon(nlay))
    read (5, '(40I2)') laycon
    do k = 1, nlay
      call put_i(laycon(k))
      laycon(k) = mod(laycon(k), 10)
    end do
    call u1drel(nlay)
    call u1drel(ncol)
    call u1drel(nrow)
    do k = 1, nlay
      if (iss == 0) call u2drel(nrow, ncol)
      if (laycon(k) == 0 .or. laycon(k) == 2) then
        call u2drel(nrow, ncol)
      else
        call u2drel(nrow, ncol)
        call u2drel(nrow, ncol)
      end if
      if (k < nlay) call u2drel(nrow, ncol)
      if (iss == 0 .and. (laycon(k) == 2 .or. laycon(k) == 3)) call u2drel(nrow, ncol)
      if (laycon(k) == 2 .or. laycon(k) == 3) call u2drel(nrow, ncol)
      if (form /= 1 .and. iwdflg /= 0 .and. (laycon(k) == 1 .or. laycon(k) == 3)) call u2drel(nrow, ncol)
    end do
    deallocate (laycon)
  end select
contains
  subroutine put_i(v)
    integer, intent(in) :: v
    write (6, '(I0)') v
  end subroutine put_i
  subroutine put_r(v)
    double precision, intent(in) :: v
    write (6, '(ES25.16)') v
  end subroutine put_r
  subroutine put_flags(f)
    integer, intent(in) :: f(4)
    integer :: n
    do n = 1, 4
      call put_i(f(n))
    end do
  end subroutine put_flags
  subroutine u2dint(nr, nc)
    integer, intent(in) :: nr, nc
    integer :: locat, iconst, iprn, i, j
    character(len=20) :: fmtin
    integer :: a(nc, nr)
    read (5, '(I10,I10,A20,I10)') locat, iconst, fmtin, iprn
    if (locat == 0) then
      a = iconst
    else
      do i = 1, nr
        read (5, fmtin) (a(j, i), j = 1, nc)
      end do
    end if
    do i = 1, nr
      do j = 1, nc
        call put_i(a(j, i))
      end do
    end do
  end subroutine u2dint
  subroutine u2drel(nr, nc)
    integer, intent(in) :: nr, nc
    integer :: locat, iprn, i, j
    real :: cnstnt
    character(len=20) :: fmtin
    real :: a(nc, nr)
    read (5, '(I10,F10.0,A20,I10)') locat, cnstnt, fmtin, iprn
    if (locat == 0) then
      a = cnstnt
    else
      do i = 1, nr
        read (5, fmtin) (a(j, i), j = 1, nc)
      end do
      if (cnstnt /= 0.0) a = a * cnstnt
    end if
    do i = 1, nr
      do j = 1, nc
        call put_r(dble(a(j, i)))
      end do
    end do
  end subroutine u2drel
  subroutine u1drel(n)
    integer, intent(in) :: n
    integer :: locat, iprn, i
    real :: cnstnt
    character(len=20) :: fmtin
    real :: a(n)
    read (5, '(I10,F10.0,A20,I10)') locat, cnstnt, fmtin, iprn
    if (locat == 0) then
      a = cnstnt
    else
      read (5, fmtin) (a(i), i = 1, n)
      if (cnstnt /= 0.0) a = a * cnstnt
    end if
    do i = 1, n
      call put_r(dble(a(i)))
    end do
  end subroutine u1drel
end program package_reader
