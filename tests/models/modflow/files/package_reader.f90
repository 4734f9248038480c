! Reads a basic, output control or BCF package file from standard input the
! way the flow model reads one, with the FORTRAN formats of its layout, and
! prints every number it read, one to a line, in file order.
!
! Arguments: BAS; OC nlay steps; BCF form nlay nrow ncol iss; STR nper;
! RCH nrow ncol nper; EVT nrow ncol nper; HFB nlay; SIP; PCG; SOR. Layer arrays
! whose values follow in the file (any non-zero LOCAT) are read from
! standard input with the format of their control line; reals are printed
! times their multiplier.
program package_reader
  implicit none
  character(len=16) :: kind, arg
  integer :: nlay, nrow, ncol, nper, itmuni, iunit(24), iapart, istrt, k, p, nstp
  integer :: steps, s, incode, flags(4), lines, form, iss, ibcfcb, iwdflg, iwetit, ihdwet, l
  integer, allocatable :: laycon(:), itrib(:)
  integer :: nss, ntrib, ndiv, icalc, istcb1, istcb2, itmp, irdflg, iptflg, ivals(5), n, m
  integer :: nopt, icb, iflags(4), nhfb, nbrlay, ipcalc, iprsip, mxiter, nparm, iteri, npcond
  integer :: nbpol, iprpcg, mutpcg, ipcgcd, iprsor
  real :: cnst, rvals(5), accl, hclose, wseed, rclose, relax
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
  case ('STR')
    call get_command_argument(2, arg)
    read (arg, *) nper
    read (5, '(5I10,F10.0,2I10)') n, nss, ntrib, ndiv, icalc, cnst, istcb1, istcb2
    call put_i(n); call put_i(nss); call put_i(ntrib); call put_i(ndiv); call put_i(icalc)
    call put_r(dble(cnst)); call put_i(istcb1); call put_i(istcb2)
    allocate (itrib(max(ntrib, 1)))
    do p = 1, nper
      read (5, '(3I10)') itmp, irdflg, iptflg
      call put_i(itmp); call put_i(irdflg); call put_i(iptflg)
      if (itmp <= 0) cycle
      do l = 1, itmp
        read (5, '(5I5,F15.0,4F10.0)') ivals, rvals
        do m = 1, 5
          call put_i(ivals(m))
        end do
        do m = 1, 5
          call put_r(dble(rvals(m)))
        end do
      end do
      if (icalc > 0) then
        do l = 1, itmp
          read (5, '(3F10.0)') rvals(1:3)
          call put_r(dble(rvals(1))); call put_r(dble(rvals(2))); call put_r(dble(rvals(3)))
        end do
      end if
      if (ntrib > 0) then
        do l = 1, nss
          read (5, '(10I5)') itrib(1:ntrib)
          do m = 1, ntrib
            call put_i(itrib(m))
          end do
        end do
      end if
      if (ndiv > 0) then
        do l = 1, nss
          read (5, '(I10)') n
          call put_i(n)
        end do
      end if
    end do
    deallocate (itrib)
  case ('RCH', 'EVT')
    call get_command_argument(2, arg)
    read (arg, *) nrow
    call get_command_argument(3, arg)
    read (arg, *) ncol
    call get_command_argument(4, arg)
    read (arg, *) nper
    read (5, '(2I10)') nopt, icb
    call put_i(nopt); call put_i(icb)
    n = 2
    if (trim(kind) == 'EVT') n = 4
    do p = 1, nper
      read (5, '(4I10)') iflags(1:n)
      do m = 1, n
        call put_i(iflags(m))
      end do
      do m = 1, n - 1
        if (iflags(m) >= 0) call u2drel(nrow, ncol)
      end do
      if (nopt == 2 .and. iflags(n) >= 0) call u2dint(nrow, ncol)
    end do
  case ('HFB')
    call get_command_argument(2, arg)
    read (arg, *) nlay
    read (5, '(I10)') nhfb
    call put_i(nhfb)
    do k = 1, nlay
      read (5, '(I10)') nbrlay
      call put_i(nbrlay)
      do l = 1, nbrlay
        read (5, '(4I10,F10.0)') ivals(1:4), rvals(1)
        do m = 1, 4
          call put_i(ivals(m))
        end do
        call put_r(dble(rvals(1)))
      end do
    end do
  case ('SIP')
    read (5, '(2I10)') mxiter, nparm
    read (5, '(2F10.0,I10,F10.0,I10)') accl, hclose, ipcalc, wseed, iprsip
    call put_i(mxiter); call put_i(nparm); call put_r(dble(accl)); call put_r(dble(hclose))
    call put_i(ipcalc); call put_r(dble(wseed)); call put_i(iprsip)
  case ('PCG')
    read (5, '(3I10)') mxiter, iteri, npcond
    read (5, '(3F10.0,4I10)') hclose, rclose, relax, nbpol, iprpcg, mutpcg, ipcgcd
    call put_i(mxiter); call put_i(iteri); call put_i(npcond); call put_r(dble(hclose)); call put_r(dble(rclose))
    call put_r(dble(relax)); call put_i(nbpol); call put_i(iprpcg); call put_i(mutpcg); call put_i(ipcgcd)
  case ('SOR')
    read (5, '(I10)') mxiter
    read (5, '(2F10.0,I10)') accl, hclose, iprsor
    call put_i(mxiter); call put_r(dble(accl)); call put_r(dble(hclose)); call put_i(iprsor)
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
      if (abs(cnstnt) > 0.0) a = a * cnstnt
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
      if (abs(cnstnt) > 0.0) a = a * cnstnt
    end if
    do i = 1, n
      call put_r(dble(a(i)))
    end do
  end subroutine u1drel
end program package_reader
