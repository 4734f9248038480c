! Reads a particle-tracking main data file item by item with list-directed
! READs, as the tracking program does, and prints every value, one to a
! line, in the order of the file. Layer arrays are read from their control
! record: a constant, or values in the record's FORTRAN format.
program main_data_reader
  implicit none
  character(len=1024) :: path, line
  integer :: ncol, nrow, nlay, numcbl, igrid, nper, maxsiz, npart, k, n, ios
  real :: hnoflo, hdry, zbl1, tbegin, perlen, tsmult
  integer :: nstp, range(4)
  integer, allocatable :: laycon(:), lcb(:)
  real, allocatable :: list(:)

  call get_command_argument(1, path)
  open(10, file=trim(path), status='old', action='read', iostat=ios)
  if (ios /= 0) stop 2
  read(10, *) ncol, nrow, nlay, numcbl, igrid, nper, maxsiz, hnoflo, hdry, npart
  print '(i0)', ncol, nrow, nlay, numcbl, igrid, nper, maxsiz
  print '(es16.8)', hnoflo, hdry
  print '(i0)', npart
  read(10, '(a)') line
  print '(a)', trim(line)
  allocate(laycon(nlay), lcb(nlay))
  read(10, *) laycon
  print '(i0)', laycon
  lcb = 0
  if (numcbl > 0) then
    read(10, *) lcb
    print '(i0)', lcb
  end if
  call free_list(ncol)
  call free_list(nrow)
  if (igrid == 1) then
    call free_list(nlay)
    if (numcbl > 0) call free_list(nlay)
    read(10, *) zbl1
    print '(es16.8)', zbl1
  else
    do k = 1, nlay
      if (.not. (k == 1 .and. laycon(1) == 1)) call real_array()
      call real_array()
    end do
  end if
  do k = 1, nlay
    call int_array()
  end do
  do k = 1, nlay
    call real_array()
    if (lcb(k) == 1) call real_array()
  end do
  if (nper > 0) then
    read(10, *) tbegin
    print '(es16.8)', tbegin
    do n = 1, nper
      read(10, *) perlen, nstp, tsmult
      print '(es16.8)', perlen
      print '(i0)', nstp
      print '(es16.8)', tsmult
    end do
    read(10, *) range
    print '(i0)', range
  end if
  close(10)
  deallocate(laycon, lcb)
  if (allocated(list)) deallocate(list)

contains

  ! A control line "internal 1.0 (free) 0" and count free-format values.
  subroutine free_list(count)
    integer, intent(in) :: count
    read(10, '(a)') line
    if (allocated(list)) deallocate(list)
    allocate(list(count))
    read(10, *) list
    print '(es16.8)', list
  end subroutine

  subroutine real_array()
    integer :: locat, iprn, i, j
    real :: cnstnt
    character(len=20) :: fmtin
    real :: values(ncol, nrow)
    read(10, '(i10,f10.0,a20,i10)') locat, cnstnt, fmtin, iprn
    if (locat == 0) then
      values = cnstnt
    else
      do i = 1, nrow
        read(locat, fmtin) (values(j, i), j = 1, ncol)
      end do
      values = values * cnstnt
    end if
    print '(es16.8)', ((values(j, i), j = 1, ncol), i = 1, nrow)
  end subroutine

  subroutine int_array()
    integer :: locat, iconst, iprn, i, j
    character(len=20) :: fmtin
    integer :: values(ncol, nrow)
    read(10, '(i10,i10,a20,i10)') locat, iconst, fmtin, iprn
    if (locat == 0) then
      values = iconst
    else
      do i = 1, nrow
        read(locat, fmtin) (values(j, i), j = 1, ncol)
      end do
      if (iconst /= 0) values = values * iconst
    end if
    print '(i0)', ((values(j, i), j = 1, ncol), i = 1, nrow)
  end subroutine

end program
